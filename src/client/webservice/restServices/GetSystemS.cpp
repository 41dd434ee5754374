/*
 * Loads the cooling systems without parameters and presents them as selector buttons, reading data
 * only when buttonArray is called.
 */
#include "src/client/webservice/restServices/GetSystemS.h"

namespace app {

// Only the offline settings reach the base; the request method stays at the CallerOptions default
// even if the caller chose another.
GetSystemS::GetSystemS(CallerOptions options)
    : RestZorvServiceCaller("GetSystemS", std::make_shared<RequestedList<GetSystemSResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetSystemSResult>())
{
}

void GetSystemS::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetSystemS::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // One button is made even when SystemSName is absent, so positions match those in data.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->SystemSName.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetSystemS::title() { return "سرمایش"; }

}
