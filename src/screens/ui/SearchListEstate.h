#pragma once

#include "src/screens/support/SummaryRowsPage.h"

namespace rt {
class Event;
}

namespace app {

// The results page: the rows of the last search (or the favourites) as a lazy list of summary
// rows; a row opens the listing's details, "more" the advanced search.
class SearchListEstate : public SummaryRowsPage {
public:
    static constexpr char const* listPageId = "5000";
    static constexpr char const* detailsPageId = "page_fileInformation";

    SearchListEstate();

    void setUp(PageData const& page) override;

private:
    void openMore(rt::Event&);
};

}
