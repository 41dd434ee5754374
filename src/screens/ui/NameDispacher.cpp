/*
 * Turns a tap on the clip into a page request whose id is the clip's own instance name.
 */
#include "src/screens/ui/NameDispacher.h"

#include "src/shell/appManager/AppEventContent.h"

#include "platform/core/EventType.h"

namespace app {

NameDispacher::NameDispacher()
{
    setButtonMode(true);
    // Keeps drawings inside the clip from becoming the tap's target.
    setMouseChildren(false);
    m_tap = addEventListener(rt::EventType::Click, [this](rt::Event&) { open(); });
}

void NameDispacher::open()
{
    if (name().find("instan") != std::string::npos)
        return;
    LinkData link;
    link.id = name();
    link.level = -1;
    AppEventContent event(link);
    dispatchEvent(event);
}

}
