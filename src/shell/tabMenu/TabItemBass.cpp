/*
 * Keeps the tabs of a group in step through the shared dispatcher. A tab that is tapped, set up or
 * marked as default by its name only announces its group and name; every tab listening there, the
 * sender included, then compares the announcement with its own and updates its selection and
 * background. The dispatcher must exist before a tab is constructed.
 */
#include "src/shell/tabMenu/TabItemBass.h"

#include "src/host/AppContext.h"
#include "src/shell/tabMenu/TabMenuEvent.h"
#include "src/shell/tabMenu/TabMenuManager.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Trace.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace app {

namespace {

    bool isTrue(std::string_view text)
    {
        return std::ranges::equal(text, std::string_view("true"),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    }

}

TabItemBass::TabItemBass(std::string group)
    : m_group(std::move(group))
    , m_bg(Obj::get<rt::MovieClip>("bg", this))
{
    auto dispatcher = TabMenuManager::event();
    if (!dispatcher)
        throw std::logic_error("Call TabMenuManager::setup before the first tab is made.");
    m_subscriptions.add(dispatcher->addEventListener(TabMenuEvent::SELECT, [this](rt::Event& event) {
        if (auto* chosen = dynamic_cast<TabMenuEvent*>(&event))
            hear(*chosen);
    }));
    // The target check passes over Added events that come up from children, and m_named keeps a
    // tab that is moved to another parent from reading its name again.
    m_subscriptions.add(addEventListener(rt::EventType::Added, [this](rt::Event& event) {
        if (event.target() == this && !m_named)
            takeName();
    }));
    m_subscriptions.add(addEventListener(rt::EventType::Click, [this](rt::Event&) { onTap(); }));
}

// Splits the instance name at its first two underscores: "news_true_x" gives the name "news" and
// the default "true", and the rest is ignored. Plain "news" leaves the default unset.
void TabItemBass::takeName()
{
    m_named = true;
    auto const& instance = name();
    auto first = instance.find('_');
    m_name = instance.substr(0, first);
    if (first != std::string::npos) {
        auto second = instance.find('_', first + 1);
        m_defaultTabe = instance.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    }
    bool labelled
        = std::ranges::any_of(labels(), [this](rt::FrameLabel const& label) { return label.name == m_name; });
    if (labelled)
        gotoAndStop(m_name);
    else
        rt::trace("TabItemBass: no frame labelled", m_name, "for the tab", instance);
    // Any letter case of "true" counts. The announcement comes from a timer, not from inside the
    // Added event.
    if (m_defaultTabe && isTrue(*m_defaultTabe))
        m_pendingSelection
            = AppContext::current().loop().setTimeout(defaultSelectionDelayMs, [this] { announce(); });
}

void TabItemBass::setup() { announce(); }

void TabItemBass::announce()
{
    if (auto dispatcher = TabMenuManager::event())
        dispatcher->dispatchEvent(TabMenuEvent(TabMenuEvent::SELECT, m_group, m_name));
}

void TabItemBass::onTap()
{
    if (!m_selected)
        announce();
}

// Another group's announcement leaves the selection as it is. A tab without a "bg" child stops
// here too, so it never counts as selected and each tap on it announces again.
void TabItemBass::hear(TabMenuEvent& event)
{
    if (event.group() != m_group || !m_bg)
        return;
    m_selected = event.name() == m_name;
    m_bg->gotoAndStop(m_selected ? "true" : "false");
}

}
