/*
 * Requests cities for a given request record and maps the resulting entries to selector buttons.
 * buttonArray makes new button objects on each call, so buttons handed out earlier do not follow
 * later changes to data.
 */
#include "src/client/webservice/restServices/GetCity.h"

namespace app {

// Passes the options on whole, so useGetMethod takes effect here too.
GetCity::GetCity(CallerOptions options)
    : RestZorvServiceCaller("GetCity", std::make_shared<RequestedList<GetCityResult>>(), options)
    , data(listHolder<GetCityResult>())
{
}

void GetCity::load(std::shared_ptr<GetCityRequest> const& request) { loadParam(request); }

std::vector<std::shared_ptr<PopButtonData>> GetCity::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->NameCity.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->IdCity }));
    }
    return buttons;
}

std::string GetCity::title() { return "فهرست شهر ها"; }

}
