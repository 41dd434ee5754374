#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/appManager/TitleText.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace app {

struct TitleChange {
    bool force = false;
};

// The title area: closes, takes the new page's title in its title text and opens again; it
// stays closed and empty while the home page is shown.
class TitleManager : public rt::MovieClip {
public:
    // Throws std::runtime_error when the drawn area holds no TitleText.
    TitleManager();

    void setUp(std::shared_ptr<AppEvent> event, TitleChange change = {});
    TitleText& title() const { return *m_myTitle; }
    std::shared_ptr<AppEvent> const& currentEvent() const { return m_currentEvent; }

    std::shared_ptr<AppEvent> toEvent = std::make_shared<AppEvent>();
    static inline bool splitLargeTitles = false;

protected:
    virtual void anim();

private:
    void showTitle();

    std::shared_ptr<TitleText> m_myTitle;
    std::shared_ptr<AppEvent> m_currentEvent = std::make_shared<AppEvent>();
    rt::SubscriptionBag m_subscriptions;
};

}
