#pragma once

#include "src/shell/contents/LinkItem.h"

#include <memory>

namespace app {

class TitleText;

// A row of the article list: the article's title in `title_mc`, shaped, and shortened where it
// is too long for the line.
class KnowLinkItem : public LinkItem {
public:
    KnowLinkItem();

    void setUp(LinkData const& link) override;

private:
    std::shared_ptr<TitleText> m_titleMc;
};

}
