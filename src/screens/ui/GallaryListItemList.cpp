/*
 * Turns taps on a row's buttons into edit and delete requests. The constructor finds the row's
 * parts, setUp then hands over the photo carried by the link, and a button tap dispatches an event
 * with that link's id, which ImageZorv listens for.
 */
#include "src/screens/ui/GallaryListItemList.h"

#include "src/screens/image/BitmapImage.h"
#include "src/screens/image/BitmapImageEvent.h"
#include "src/screens/support/LinkPhoto.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

namespace app {

GallaryListItemList::GallaryListItemList()
    : LinkItem({ .mouseChildAccept = true })
{
    m_bitmapImage = Obj::findThisClass<BitmapImage>(this, { .searchOnGrandChilds = false });
    wire("edite_mc", BitmapImageEvent::EDIT_IMAGE);
    wire("delete_mc", BitmapImageEvent::DELET_IMAGE);
}

GallaryListItemList::~GallaryListItemList() = default;

void GallaryListItemList::wire(char const* part, std::string_view request)
{
    auto button = Obj::get<rt::MovieClip>(part, this);
    if (!button)
        return;
    button->setMouseChildren(false);
    button->setButtonMode(true);
    m_subscriptions.add(button->addEventListener(rt::EventType::Click, [this, request](rt::Event& event) {
        // The tap stops here, and the id is read at tap time because the buttons are wired before
        // setUp gives the row its link.
        event.stopPropagation();
        dispatchEvent(BitmapImageEvent(request, myLinkData.id, true));
    }));
}

void GallaryListItemList::setUp(LinkData const& link)
{
    LinkItem::setUp(link);
    auto const* photo = dynamic_cast<LinkPhoto const*>(link.dynamicData.get());
    if (m_bitmapImage && photo)
        m_bitmapImage->setup(photo->bitmap);
}

void GallaryListItemList::imSelected(rt::MouseEvent*) { }

}
