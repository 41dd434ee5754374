#pragma once

#include "src/screens/support/InformationLists.h"
#include "src/screens/support/PagedSearchList.h"

namespace app {

// The news list: pages of news rows with a text search; a row opens the news page.
class DataNews : public PagedSearchList<NewsLists> {
public:
    static constexpr char const* newsPageId = "page_contentNews";

protected:
    void openRow(LinkData const& link) override;
};

}
