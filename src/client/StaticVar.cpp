/*
 * Keeps the values handed between screens in one State, fetched from the current AppContext at
 * each call. The accessors return references into it, so assigning through one replaces the value
 * for later callers.
 */
#include "src/client/StaticVar.h"

#include "src/host/AppContext.h"

namespace app {

namespace {

    struct State {
        std::shared_ptr<GetListFileContentResult> contentInformation {};
        // Starts as an empty list, so it can be walked before a search has run; the other pointers
        // start null.
        std::shared_ptr<ResultList<GetListFileContentResult>> GetListFileContentStaic
            = std::make_shared<ResultList<GetListFileContentResult>>();
        std::shared_ptr<PageData> newsPageData {};
        std::shared_ptr<PageData> knowPageData {};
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

std::shared_ptr<PageData>& StaticVar::newsPageData() { return state().newsPageData; }

std::shared_ptr<PageData>& StaticVar::knowPageData() { return state().knowPageData; }

rt::Text& StaticVar::publicTitle() { return state().publicTitle; }

}
