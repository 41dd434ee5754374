/*
 * Fills a list row from its link data and puts the link's name, cut to fit, in its title.
 */
#include "src/screens/ui/KnowLinkItem.h"

#include "src/shell/appManager/TitleText.h"
#include "src/toolkit/Obj.h"

namespace app {

KnowLinkItem::KnowLinkItem() { m_titleMc = Obj::get<TitleText>("title_mc", this); }

void KnowLinkItem::setUp(LinkData const& link)
{
    LinkItem::setUp(link);
    if (m_titleMc)
        m_titleMc->setUp(link.name, { .persian = true, .cut = true });
}

}
