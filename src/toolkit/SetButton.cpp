/*
 * Moves a number by button taps and keeps the buttons' look in step with it. Each tap changes
 * m_current, runs the callback, then refreshes the buttons, so setup() should come before the
 * first setButtons_fun(), which already sets states from the range.
 */
#include "src/toolkit/SetButton.h"

#include "platform/core/EventType.h"
#include "platform/display/DisplayObjectContainer.h"

namespace app {

void SetButton::setup(int Min_p, int Total_p, int Current_p)
{
    m_min = Min_p;
    m_total = Total_p;
    m_current = Current_p;
}

void SetButton::setButtons_fun(std::shared_ptr<rt::InteractiveObject> const& Target_p,
    std::string const& Button_name_p, std::function<void()> Fun_p)
{
    if (!Target_p)
        return;
    m_buttons.push_back({ Target_p, Button_name_p });
    m_callback = std::move(Fun_p);
    // The handler captures this object's address, so the object must stay in place while the
    // subscription lives.
    m_clicks.push_back(Target_p->addEventListener(
        rt::EventType::Click, [this, role = Button_name_p](rt::Event&) { clicked(role); }));
    updateStates();
}

void SetButton::clicked(std::string const& role)
{
    if (role == NEXT)
        ++m_current;
    else if (role == PREV)
        --m_current;
    else if (role == HOME)
        m_current = m_min;
    // Runs a copy, so the callback may itself replace m_callback through setButtons_fun.
    if (auto callback = m_callback)
        callback();
    // Comes after the callback, which may have called setCurrent.
    updateStates();
}

// HOME acts while the range is away from its minimum, as PREV does.
bool SetButton::isEnabled(std::string const& role) const
{
    if (role == NEXT)
        return m_current < m_total;
    if (role == PREV || role == HOME)
        return m_current > m_min;
    return true;
}

void SetButton::updateStates()
{
    for (auto const& button : m_buttons) {
        bool enabled = isEnabled(button.role);
        button.clip->setAlpha(enabled ? 1 : 0.3);
        button.clip->setMouseEnabled(enabled);
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(button.clip.get()))
            container->setMouseChildren(enabled);
    }
}

}
