/*
 * Turns a click into a navigation event dispatched from the clip itself, reading the instance name
 * at that moment rather than at construction.
 */
#include "src/shell/appManager/ContentNameDispatcher.h"

#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/Contents.h"

#include "platform/core/EventType.h"

namespace app {

ContentNameDispatcher::ContentNameDispatcher()
{
    setButtonMode(true);
    setMouseChildren(false);
    m_subscriptions.add(addEventListener(rt::EventType::Click, [this](rt::Event&) { generateLink(); }));
}

void ContentNameDispatcher::generateLink()
{
    if (name() == backButtonDispatcher) {
        auto back = AppEventContent::lastPage();
        dispatchEvent(*back);
        return;
    }
    // A name such as "instance12" contains this piece, so its click sends nothing.
    if (name().find("instan") != std::string::npos)
        return;
    LinkData link;
    link.level = name() == Contents::homeID ? 0 : defaultLevel;
    link.id = name();
    // Translation replaces the id only after the level was chosen, because the home test needs the
    // untranslated name.
    if (Contents::langEnabled() && Contents::lang()) {
        if (auto text = Contents::lang()->t().find(link.id))
            link.id = *text;
    }
    AppEventContent event(link, { .skipHistory = false, .reload = refresh });
    dispatchEvent(event);
}

}
