/*
 * Runs a two-state tick box whose state is read from the form's stored value on placing, then
 * flipped, shown and written back on each tap.
 */
#include "src/screens/components/ChekBoxSingel.h"

#include "platform/core/EventType.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

    bool readsTrue(rt::Value const& stored)
    {
        if (stored.isNullish())
            return false;
        std::string text = stored.toText();
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return text == "true";
    }

}

ChekBoxSingel::ChekBoxSingel() = default;

void ChekBoxSingel::placed()
{
    // 1.
    m_ticked = readsTrue(getObj(name()));
    gotoAndStop(m_ticked ? "true" : "false");
    // Written back even before a tap, so an absent value is stored as an explicit false.
    write();
    // 2.
    m_taps = addEventListener(rt::EventType::Click, [this](rt::Event&) {
        m_ticked = !m_ticked;
        write();
        gotoAndStop(m_ticked ? "true" : "false");
    });
}

void ChekBoxSingel::write() { error(setObj(name(), m_ticked)); }

}
