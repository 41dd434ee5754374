#pragma once

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class TabMenuEvent;

// A tab of a group. Its instance name gives its caption frame and whether it starts selected
// ("name_true"); its "bg" child shows "true" when it is the group's chosen tab. The runtime
// names a placed clip after constructing it, so the name is read when the tab is first added
// to a parent.
class TabItemBass : public rt::MovieClip {
public:
    // Throws std::logic_error when TabMenuManager::setup has not run.
    explicit TabItemBass(std::string group = {});

    // Announces this tab as chosen at once.
    void setup();

    std::string const& group() const { return m_group; }
    std::string const& tabName() const { return m_name; }
    std::optional<std::string> const& defaultTabe() const { return m_defaultTabe; }
    bool isSelected() const { return m_selected; }

    static constexpr double defaultSelectionDelayMs = 5;

private:
    void takeName();
    void announce();
    void onTap();
    void hear(TabMenuEvent& event);

    std::string m_group;
    std::shared_ptr<rt::MovieClip> m_bg;
    std::string m_name;
    std::optional<std::string> m_defaultTabe;
    bool m_selected = false;
    bool m_named = false;
    rt::Subscription m_pendingSelection;
    rt::SubscriptionBag m_subscriptions;
};

}
