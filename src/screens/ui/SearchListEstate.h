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

// The results page: the rows of the last search (or the favourites) as a lazy list of summary
// rows; a row opens the listing's details, "more" the advanced search.
class SearchListEstate : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr char const* listPageId = "5000";
    static constexpr char const* noMatchesNotice = "موردی یافت نشد";

    SearchListEstate();

    void setUp(PageData const& page) override;

    std::shared_ptr<DynamicLinks> const& list() const { return m_list; }

private:
    void rowTapped(rt::Event& event);
    void openMore(rt::Event&);
    void navigate(std::string const& pageId, std::int32_t level);

    std::shared_ptr<DynamicLinks> m_list;
    rt::SubscriptionBag m_subscriptions;
};

}
