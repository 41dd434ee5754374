/*
 * Makes the clip a button that looks up its address on each tap, so a setting loaded later still
 * counts. Without an address the tap does nothing.
 */
#include "src/screens/ui/ZorvaneLink.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"

#include "platform/core/EventType.h"
#include "platform/device/UrlOpener.h"

namespace app {

ZorvaneLink::ZorvaneLink()
{
    setButtonMode(true);
    // Clicks on inner drawings then target the clip itself.
    setMouseChildren(false);
    m_tap = addEventListener(rt::EventType::Click, [](rt::Event&) {
        if (auto url = address(); !url.empty())
            (void)AppContext::current().urlOpener().open(url);
    });
}

std::string ZorvaneLink::address()
{
    auto const* config = Contents::config();
    return config ? config->extraText("website").value_or("") : std::string();
}

}
