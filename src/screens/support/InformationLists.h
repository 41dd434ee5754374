#pragma once

#include "src/client/webservice/restServices/GetDataKnown.h"
#include "src/client/webservice/restServices/GetDataKnownSearch.h"
#include "src/client/webservice/restServices/GetDataNews.h"
#include "src/client/webservice/restServices/GetDataNewsSearch.h"

namespace app {

// The callers of the news list and of the article list. The article pages show a stored copy
// at once; the news pages fall back to it only when the service cannot be reached.
struct NewsLists {
    using PageCaller = GetDataNews;
    using SearchCaller = GetDataNewsSearch;
    using SearchRequest = GetDataNewsSearchRequest;
    static CallerOptions pageOptions() { return { .offlineDataIsOK = true, .instantOfflineData = false }; }
};

struct ArticleLists {
    using PageCaller = GetDataKnown;
    using SearchCaller = GetDataKnownSearch;
    using SearchRequest = GetDataKnownSearchRequest;
    static CallerOptions pageOptions() { return { .offlineDataIsOK = true, .instantOfflineData = true }; }
};

}
