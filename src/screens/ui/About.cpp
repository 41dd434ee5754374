/*
 * Finds the drawn parts once in the constructor and fits them to the stage in setUp, where one
 * extra height drives the scroll window, the background and the lower buttons.
 */
#include "src/screens/ui/About.h"

#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

namespace app {

About::About()
{
    m_scrolMc = Obj::get<rt::DisplayObjectContainer>("scrol_mc", this);
    m_aboutContent = Obj::get<rt::DisplayObjectContainer>("aboutContent_mc", m_scrolMc.get());
    m_backMc = Obj::get("back_mc", this);
    m_otherKeyMc = Obj::get("otherKey_mc", this);
}

void About::setUp(PageData const&)
{
    double const extra = StageManager::stageDelta().height;
    // 1.
    if (m_aboutContent) {
        // With an extra height of 100 the window is 554 by 672, while the content rectangle keeps
        // its measured size.
        auto content = m_aboutContent->localBounds();
        m_scroller = ScrollKivra::create(m_aboutContent, { 0, 0, maskWidth, maskHeight + extra },
            rt::Rectangle { 0, 0, content.width, content.height });
    }
    // 2.
    if (m_backMc)
        m_backMc->setHeight(m_backMc->height() + extra);
    // 3.
    if (m_otherKeyMc)
        m_otherKeyMc->setY(m_otherKeyMc->y() + extra);
}

}
