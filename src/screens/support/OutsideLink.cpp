/*
 * Makes a clip that opens a configured address when tapped. The address is looked up at each tap,
 * not at construction, so the settings may load after the clip is made.
 */
#include "src/screens/support/OutsideLink.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/UrlOpener.h"

namespace app {

OutsideLink::OutsideLink(std::string setting)
    : m_setting(std::move(setting))
{
    setButtonMode(true);
    // The children take no mouse input, so a tap on the drawing counts as one on the clip.
    setMouseChildren(false);
    m_subscriptions.add(addEventListener(rt::EventType::Click, [this](rt::Event&) { open(); }));
}

// Missing settings, a missing entry and an empty entry all give none.
std::optional<std::string> OutsideLink::target() const
{
    auto const* config = Contents::config();
    auto address = config ? config->extraText(m_setting) : std::nullopt;
    if (!address || address->empty())
        return std::nullopt;
    return address;
}

void OutsideLink::open()
{
    auto address = target();
    if (!address) {
        rt::trace("OutsideLink: no address in the setting", m_setting);
        return;
    }
    // The opener checks the address and traces a refusal.
    if (auto opened = AppContext::current().urlOpener().open(*address); !opened)
        rt::trace("OutsideLink: the address was not opened:", m_setting);
}

}
