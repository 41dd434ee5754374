/*
 * Fetches the districts of a city and turns them into selector buttons. load starts the request,
 * and buttonArray then works from whatever data holds when it is called.
 */
#include "src/client/webservice/restServices/GetRange.h"

namespace app {

GetRange::GetRange(CallerOptions options)
    : RestZorvServiceCaller("GetRange", std::make_shared<RequestedList<GetRangeResult>>(), options)
    , data(listHolder<GetRangeResult>())
{
}

void GetRange::load(std::shared_ptr<GetRangeRequest> const& request) { loadParam(request); }

std::vector<std::shared_ptr<PopButtonData>> GetRange::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // An entry without NameRange still gets a button, with an empty title.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->NameRange.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->IdRange }));
    }
    return buttons;
}

std::string GetRange::title() { return "فهرست محدوده"; }

}
