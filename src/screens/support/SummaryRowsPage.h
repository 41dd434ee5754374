#pragma once

#include "src/client/restZorvService/RequestedData.h"
#include "src/client/webservice/types/GetListFileContentResult.h"
#include "src/shell/appManager/DisplayPageInterface.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class Event;
}

namespace app {

class DynamicLinks;

// What the results and the favourites pages share: a full-height list of summary rows whose
// tap selects a copy of the row's listing and opens a details page.
class SummaryRowsPage : public rt::MovieClip, public DisplayPageInterface {
public:
    static constexpr char const* noMatchesNotice = "موردی یافت نشد";

    std::shared_ptr<DynamicLinks> const& list() const { return m_list; }

protected:
    explicit SummaryRowsPage(std::string detailsPageId);

    // Hears the rows' taps and grows the background and the list by the stage's extra height;
    // false when the page has no list.
    bool prepareList();
    // The rows as the list's entries, each a copy; without rows the notice and one step back.
    void showRows(std::shared_ptr<ResultList<GetListFileContentResult>> const& rows, std::string listId);
    void navigate(std::string const& pageId, std::int32_t level);

    rt::SubscriptionBag m_subscriptions;

private:
    void rowTapped(rt::Event& event);

    std::string m_detailsPageId;
    std::shared_ptr<DynamicLinks> m_list;
};

}
