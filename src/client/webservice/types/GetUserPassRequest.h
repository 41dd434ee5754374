#pragma once

#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <memory>
#include <vector>

namespace app {

// An advisor's account check: the password in the app's Base64 and the user name as typed.
struct GetUserPassRequest : rt::RecordOf<GetUserPassRequest> {
    rt::Text Password;
    rt::Text UserName;

    // The request for a typed user name and password; the password is encoded here.
    static std::shared_ptr<GetUserPassRequest> of(rt::Text userName, rt::Text password);

    static std::vector<rt::RecordField> recordFields();
};

}
