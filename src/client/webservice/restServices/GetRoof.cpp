/*
 * Loads the floor covering choices without parameters and offers them as selector buttons, built
 * from data at the moment buttonArray is called.
 */
#include "src/client/webservice/restServices/GetRoof.h"

namespace app {

// Only the three offline options are passed on; a caller's useGetMethod is dropped and keeps its
// default.
GetRoof::GetRoof(CallerOptions options)
    : RestZorvServiceCaller("GetRoof", std::make_shared<RequestedList<GetRoofResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetRoofResult>())
{
}

void GetRoof::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetRoof::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // A missing NameRoof gives an empty title, not a skipped entry.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->NameRoof.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetRoof::title() { return "نوع کف"; }

}
