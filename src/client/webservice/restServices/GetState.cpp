/*
 * Requests the province list without parameters; buttonArray makes fresh buttons from the current
 * content of data, so buttons made earlier do not follow a later load.
 */
#include "src/client/webservice/restServices/GetState.h"

namespace app {

GetState::GetState(CallerOptions options)
    : RestZorvServiceCaller("GetState", std::make_shared<RequestedList<GetStateResult>>(), options)
    , data(listHolder<GetStateResult>())
{
}

void GetState::load() { loadParam(); }

std::vector<std::shared_ptr<PopButtonData>> GetState::buttonArray()
{
    std::vector<std::shared_ptr<PopButtonData>> buttons;
    // An absent NameState becomes an empty title while IdState still identifies the button.
    for (auto const& entry : *data) {
        buttons.push_back(std::make_shared<PopButtonData>(
            entry->NameState.value_or(""), PopButtonOptions { .buttonFrame = 2, .id = entry->IdState }));
    }
    return buttons;
}

std::string GetState::title() { return "نام استان"; }

}
