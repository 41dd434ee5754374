/*
 * Sends a login check as a POST and reads the verdict from either the raw answer or the first
 * decoded record.
 */
#include "src/client/webservice/restServices/GetUserPass.h"

#include "src/client/support/SecretTransport.h"

#include <algorithm>
#include <cctype>

namespace app {

GetUserPass::GetUserPass()
    : RestZorvServiceCaller("GetUserPass", std::make_shared<RequestedList<GetUserPassRespons>>(),
        { .offlineDataIsOK = false, .instantOfflineData = false, .useGetMethod = false })
    , data(listHolder<GetUserPassRespons>())
{
}

void GetUserPass::load(std::shared_ptr<GetUserPassRequest> const& request)
{
    // The check comes before loadParam, so a refused request is never handed on with its password.
    if (!SecretTransport::canCarry(pureRequest().url)) {
        cansel();
        SecretTransport::refuse(*this);
        return;
    }
    loadParam(request);
}

bool GetUserPass::isAccepted() const
{
    std::string lower = pureData();
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // "True" is lowered to "true" and passes; otherwise the empty test guards front().
    return lower == "true" || (!data->empty() && data->front()->Bool);
}

}
