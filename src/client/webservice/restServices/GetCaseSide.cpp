/*
 * Requests the choices for the side of a unit and offers them as selector buttons. The buttons are
 * built from data on demand, so they reflect only what it holds at the time of the call.
 */
#include "src/client/webservice/restServices/GetCaseSide.h"

namespace app {

// The base is built before data, which is needed because listHolder is a call on that base.
GetCaseSide::GetCaseSide(CallerOptions options)
    : RestZorvServiceCaller("GetCaseSide", std::make_shared<RequestedList<GetCaseSideResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetCaseSideResult>())
{
}

void GetCaseSide::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetCaseSide::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // An empty list gives an empty vector.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->Name.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetCaseSide::title() { return "سمت واحد"; }

}
