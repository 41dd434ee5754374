/*
 * Loads the toilet and bathroom types without parameters and converts the entries in data to
 * selector buttons on request.
 */
#include "src/client/webservice/restServices/GetService.h"

namespace app {

// The options are rebuilt from the offline settings alone, so setting useGetMethod on this caller
// has no effect.
GetService::GetService(CallerOptions options)
    : RestZorvServiceCaller("GetService", std::make_shared<RequestedList<GetServiceResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetServiceResult>())
{
}

void GetService::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetService::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // The order of data is kept, and an entry lacking ServiceName yields an empty title.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->ServiceName.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetService::title() { return "سرویس بهداشتی"; }

}
