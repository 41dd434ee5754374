#pragma once

#include "src/screens/support/SummaryRowsPage.h"

namespace app {

// The favourites page: the stored favourites as summary rows; a row opens its details.
class FavoritListState : public SummaryRowsPage {
public:
    // "page_" is followed by U+0651 in this id.
    static constexpr char const* detailsPageId = "page_\u0651favorit_fileInformation";

    FavoritListState();

    void setUp(PageData const& page) override;
};

}
