#pragma once

#include "src/shell/contents/LinkItem.h"

namespace app {

// A row of the news list: the news picture, its date as the title and its headline as the
// paragraph; the list stacks rows 287.75 apart whatever their drawn size.
class newsLinkItem : public LinkItem {
public:
    static constexpr double rowLength = 287.75;

    newsLinkItem() = default;

    void setUp(LinkData const& link) override;
    double rowHeight() const override { return rowLength; }
};

}
