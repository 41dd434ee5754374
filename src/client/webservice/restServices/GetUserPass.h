#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/client/webservice/types/GetUserPassRequest.h"
#include "src/client/webservice/types/GetUserPassRespons.h"

#include <memory>

namespace app {

// Checks an advisor's user name and password. Never cached; the password goes only over https
// or to this machine, else load refuses with "SERVER_ERROR" and ErrorEnum::InsecureConnection.
class GetUserPass : public RestZorvServiceCaller {
public:
    GetUserPass();

    void load(std::shared_ptr<GetUserPassRequest> const& request);
    // After "SERVER_RESULT": the raw answer is true in any letter case, or the first record's
    // bool is true. A quoted "true" is not.
    bool isAccepted() const;

    std::shared_ptr<ResultList<GetUserPassRespons>> const data;
};

}
