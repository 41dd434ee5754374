#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/appManager/PageContainer.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

// The page area: its own timeline plays closed (frame 1) to open (last frame). On each tick it
// closes while a change is pending, swaps the page in its container once closed, then opens.
class PageManager : public rt::MovieClip {
public:
    // Throws std::runtime_error when the drawn area holds no PageContainer.
    PageManager();

    // A page's own timeline opens and closes it, for the whole run.
    static void activatePageAnimation();
    static bool animateInternalPages();
    // Whether the object stands in a page area that is still playing open; the page hears
    // PageControllEvent::PAGE_ANIMATION_READY once it is open.
    static bool isOpening(rt::DisplayObject const& object);

    void setUp(std::shared_ptr<AppEvent> event) { toEvent = std::move(event); }
    PageContainer& pageContainer() const { return *m_pageContainer; }
    std::shared_ptr<AppEvent> const& shownEvent() const { return m_myCurrentEvent; }

    std::shared_ptr<AppEvent> toEvent = std::make_shared<AppEvent>();

protected:
    virtual void anim();

private:
    bool isPending() const;
    void close();
    void open();

    std::shared_ptr<PageContainer> m_pageContainer;
    std::shared_ptr<AppEvent> m_myCurrentEvent = std::make_shared<AppEvent>();
    rt::SubscriptionBag m_subscriptions;
};

}
