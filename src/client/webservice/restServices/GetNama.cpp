/*
 * Requests the facade types and turns the received entries into selector buttons. After load,
 * buttonArray can be called as often as needed, since it leaves data unchanged.
 */
#include "src/client/webservice/restServices/GetNama.h"

namespace app {

// Forwards just the offline options; the remaining ones keep their defaults.
GetNama::GetNama(CallerOptions options)
    : RestZorvServiceCaller("GetNama", std::make_shared<RequestedList<GetNamaResult>>(),
        { .offlineDataIsOK = options.offlineDataIsOK,
            .instantOfflineData = options.instantOfflineData,
            .offlineDate = options.offlineDate })
    , data(listHolder<GetNamaResult>())
{
}

void GetNama::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetNama::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *data) {
        // The fID becomes the button's id, so a choice can be traced back to its entry.
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->NamaName.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->fID }));
    }
    return buttons;
}

std::string GetNama::title() { return "نوع نما"; }

}
