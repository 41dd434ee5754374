#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/InteractiveObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

// Drives next, previous (and home) buttons over a numbered range: a tap moves `current`, runs
// the one callback and sets every button's state again. A button that cannot act is dimmed
// to alpha 0.3 and takes no pointer input. `current` is never clamped.
class SetButton {
public:
    static constexpr char const* NEXT = "NEXT";
    static constexpr char const* PREV = "PREV";
    static constexpr char const* HOME = "HOME";

    void setup(int Min_p, int Total_p, int Current_p);
    // Makes the clip the button of that role; the callback given last serves every button.
    void setButtons_fun(std::shared_ptr<rt::InteractiveObject> const& Target_p,
        std::string const& Button_name_p, std::function<void()> Fun_p);

    // Setting it leaves the buttons' states as they are until the next tap.
    int current() const { return m_current; }
    void setCurrent(int value) { m_current = value; }
    int minimum() const { return m_min; }
    int total() const { return m_total; }

private:
    struct Button {
        std::shared_ptr<rt::InteractiveObject> clip;
        std::string role;
    };

    void clicked(std::string const& role);
    void updateStates();
    bool isEnabled(std::string const& role) const;

    int m_min = 0;
    int m_total = 0;
    int m_current = 0;
    std::vector<Button> m_buttons;
    std::function<void()> m_callback;
    std::vector<rt::Subscription> m_clicks;
};

}
