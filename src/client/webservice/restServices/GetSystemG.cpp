/*
 * Loads the heating systems without parameters and presents them as selector buttons, which are
 * created anew on each buttonArray call.
 */
#include "src/client/webservice/restServices/GetSystemG.h"

namespace app {

// useGetMethod is left out of the copied options, so the base receives its default whatever the
// caller sets.
GetSystemG::GetSystemG(CallerOptions options)
    : RestZorvServiceCaller("GetSystemG", std::make_shared<RequestedList<GetSystemGResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetSystemGResult>())
{
}

void GetSystemG::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetSystemG::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // An entry with no SystemGName keeps its place and its fID, with an empty title.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->SystemGName.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetSystemG::title() { return "گرمایش"; }

}
