/*
 * Loads the window types without parameters and makes selector buttons from them, as a snapshot of
 * data at the time of the call.
 */
#include "src/client/webservice/restServices/GetWindows.h"

namespace app {

// The caller's useGetMethod is not copied, so this request uses the default method; the offline
// settings are kept.
GetWindows::GetWindows(CallerOptions options)
    : RestZorvServiceCaller("GetWindows", std::make_shared<RequestedList<GetWindowsResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetWindowsResult>())
{
}

void GetWindows::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetWindows::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // Entries without WindowsName are kept with an empty title, and an empty list gives no
    // buttons.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->WindowsName.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetWindows::title() { return "نوع پنجره"; }

}
