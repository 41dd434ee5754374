/*
 * Requests the kitchen types and offers them as selector buttons. load has to come before
 * buttonArray, which only converts what data already holds and sends nothing itself.
 */
#include "src/client/webservice/restServices/GetKitchen.h"

namespace app {

// Base first, then data: listHolder can only be called once the base exists.
GetKitchen::GetKitchen(CallerOptions options)
    : RestZorvServiceCaller("GetKitchen", std::make_shared<RequestedList<GetKitchenResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetKitchenResult>())
{
}

void GetKitchen::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetKitchen::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *data) {
        // A missing KitchenName gives an empty title, and the button keeps its fID.
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->KitchenName.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetKitchen::title() { return "نوع آشپزخانه"; }

}
