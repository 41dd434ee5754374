#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/contents/PageData.h"
#include "src/shell/support/HeldClip.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

class ScrollKivra;

// The holder of the page on screen: makes the page class named by the event's type, adds it,
// and hands it its page data; a type that names no class leaves the area empty.
class PageContainer : public rt::MovieClip {
public:
    PageContainer();

    // Removes the page shown; with an event, makes that event's page.
    void setUp(std::shared_ptr<AppEvent> const& event = nullptr);
    bool hadSelfAnim() const { return m_page.hadSelfAnim(); }
    // Steps the page's own opening (next) or closing (prev); true when it is over.
    bool next() { return m_page.next(); }
    bool prev() { return m_page.prev(); }
    void dispatchPageReadyEventOnceForPage() { m_page.dispatchReadyOnce(); }

    std::shared_ptr<rt::DisplayObject> currentPage() const { return m_page.object(); }
    int middleFrame() const { return m_page.middleFrame(); }
    int finishFrame() const { return m_page.finishFrame(); }
    // The scroller of a page that asks for scrolling, or none.
    std::shared_ptr<ScrollKivra> const& scrollerMC() const { return m_scrollerMC; }

private:
    void removePage();
    void wrapInScroller(PageData const& page);
    void tellMenu();

    HeldClip m_page;
    std::shared_ptr<ScrollKivra> m_scrollerMC;
    rt::Subscription m_menuWatch;
    rt::SubscriptionBag m_subscriptions;
};

}
