#pragma once

#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace rt {
class Event;
}

namespace app {

class DynamicLinks;

// The favourites page: the stored favourites as summary rows; a row opens its details.
class FavoritListState : public rt::MovieClip, public DisplayPageInterface {
public:
    // "page_" is followed by U+0651 in this id.
    static constexpr char const* detailsPageId = "page_\u0651favorit_fileInformation";
    static constexpr char const* noMatchesNotice = "موردی یافت نشد";

    FavoritListState();

    void setUp(PageData const& page) override;

    std::shared_ptr<DynamicLinks> const& list() const { return m_list; }

private:
    void rowTapped(rt::Event& event);

    std::shared_ptr<DynamicLinks> m_list;
    rt::SubscriptionBag m_subscriptions;
};

}
