/*
 * Requests the cabinet types and turns the received entries into selector buttons. Call load
 * first; buttonArray reads the list as it stands at that moment.
 */
#include "src/client/webservice/restServices/GetCabinet.h"

namespace app {

// Only these three options are passed on; others, such as useGetMethod, keep their defaults
// whatever the caller set.
GetCabinet::GetCabinet(CallerOptions options)
    : RestZorvServiceCaller("GetCabinet", std::make_shared<RequestedList<GetCabinetResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetCabinetResult>())
{
}

void GetCabinet::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetCabinet::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *data) {
        // An entry without a name still gets a button, with an empty title.
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->CabinetName.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetCabinet::title() { return "نوع کابینت"; }

}
