#pragma once

#include "src/screens/support/InformationLists.h"
#include "src/screens/support/PagedSearchList.h"

namespace app {

// The article list: pages of article titles with a text search, stored pages shown at once;
// a row opens the article page.
class Cognizable : public PagedSearchList<ArticleLists> {
public:
    static constexpr char const* articlePageId = "page_content";

protected:
    void openRow(LinkData const& link) override;
};

}
