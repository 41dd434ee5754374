#pragma once

#include "src/shell/contents/LinkItem.h"

#include "platform/core/RecordField.h"

#include <memory>
#include <string>

namespace app {

struct GetListFileContentResult;

// The summary row of the results and of the favourites: picture, area, bedrooms, floor, the
// prices grouped by thousands with their captions, and the parking, elevator and storage icons.
class searchLinkItem : public LinkItem {
public:
    static constexpr double rowLength = 340.95;
    static constexpr char const* mortgageCaption = "قیمت رهن:";
    static constexpr char const* totalPriceCaption = "قیمت کل:";

    searchLinkItem();

    void setUp(LinkData const& link) override;
    double rowHeight() const override { return rowLength; }

    // Whether the deal kind chosen on the first search page is mortgage and rent.
    static bool isMortgageAndRent();
    // A whole number grouped with "," every three digits from the right; "" for no number.
    static std::string groupedPrice(double value);

private:
    void showText(char const* part, std::string const& text, bool persian);
    void showFeature(char const* part, rt::Text const& value);
};

}
