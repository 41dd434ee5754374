#pragma once

#include "src/shell/contents/LinkItem.h"

#include "platform/core/SubscriptionBag.h"

#include <memory>
#include <string_view>

namespace app {

class BitmapImage;

// A row of the submission's photo list: the photo, an edit button and a delete button, each
// sending its request with the row's index up to the list's owner. A tap elsewhere does nothing.
class GallaryListItemList : public LinkItem {
public:
    GallaryListItemList();
    ~GallaryListItemList() override;

    void setUp(LinkData const& link) override;
    void imSelected(rt::MouseEvent* event) override;

    std::shared_ptr<BitmapImage> const& bitmapImage() const { return m_bitmapImage; }

private:
    void wire(char const* part, std::string_view request);

    std::shared_ptr<BitmapImage> m_bitmapImage;
    rt::SubscriptionBag m_subscriptions;
};

}
