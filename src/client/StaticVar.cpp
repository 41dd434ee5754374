#include "src/client/StaticVar.h"

#include "src/host/AppContext.h"

namespace app {

namespace {

    struct State {
        std::shared_ptr<GetListFileContentResult> contentInformation {};
        std::shared_ptr<ResultList<GetListFileContentResult>> GetListFileContentStaic
            = std::make_shared<ResultList<GetListFileContentResult>>();
        rt::Text publicTitle {};
    };

    State& state() { return AppContext::current().facadeState<State>(); }

}

std::shared_ptr<GetListFileContentResult>& StaticVar::contentInformation()
{
    return state().contentInformation;
}

std::shared_ptr<ResultList<GetListFileContentResult>>& StaticVar::GetListFileContentStaic()
{
    return state().GetListFileContentStaic;
}

rt::Text& StaticVar::publicTitle() { return state().publicTitle; }

}
