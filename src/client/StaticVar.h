#pragma once

#include "src/client/restZorvService/RequestedData.h"
#include "src/client/webservice/types/GetListFileContentResult.h"
#include "src/shell/contents/PageData.h"

#include "platform/core/RecordField.h"

#include <memory>

namespace app {

// What one screen hands the next for the run: the selected listing and the rows of the last
// search (the very list object the search filled, or the favourites list), and the chosen
// news item and article.
class StaticVar {
public:
    StaticVar() = delete;

    static std::shared_ptr<GetListFileContentResult>& contentInformation();
    // An empty list at start.
    static std::shared_ptr<ResultList<GetListFileContentResult>>& GetListFileContentStaic();
    // The chosen news item (id: its IdNews) and article (id: IdKnow, title: SubjectKnow).
    static std::shared_ptr<PageData>& newsPageData();
    static std::shared_ptr<PageData>& knowPageData();
    static rt::Text& publicTitle();
};

}
