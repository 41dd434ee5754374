/*
 * Answers a tap by placing the favourites in the shared result rows, then dispatching the page
 * event, in that order.
 */
#include "src/screens/ui/FavoritButton.h"

#include "src/client/StaticVar.h"
#include "src/client/localData/FavoritList.h"
#include "src/shell/appManager/AppEventContent.h"

#include "platform/core/EventType.h"

namespace app {

FavoritButton::FavoritButton()
{
    setButtonMode(true);
    // With its children off, the button itself is the target of taps on its artwork.
    setMouseChildren(false);
    m_tap = addEventListener(rt::EventType::Click, [this](rt::Event&) { open(); });
}

void FavoritButton::open()
{
    StaticVar::GetListFileContentStaic() = FavoritList::favoritList();
    LinkData link;
    link.id = "favorit";
    link.level = 3;
    AppEventContent event(link);
    dispatchEvent(event);
}

}
