/*
 * Builds the account check from typed values and names its two fields.
 */
#include "src/client/webservice/types/GetUserPassRequest.h"

#include "src/toolkit/Base64.h"

namespace app {

std::shared_ptr<GetUserPassRequest> GetUserPassRequest::of(rt::Text userName, rt::Text password)
{
    auto request = std::make_shared<GetUserPassRequest>();
    // Expects the plain password: text that is already Base64 would be encoded a second time here.
    request->Password = Base64::Encode(password);
    request->UserName = std::move(userName);
    return request;
}

std::vector<rt::RecordField> GetUserPassRequest::recordFields()
{
    using R = GetUserPassRequest;
    return {
        rt::field("Password", &R::Password),
        rt::field("UserName", &R::UserName),
    };
}

}
