#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"
#include "src/shell/appManager/DisplayPageInterface.h"
#include "src/shell/contents/LinkData.h"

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
class RestZorvEvent;
class TextBox;

// The paged list with a text search that the news and the article lists share: pages of
// `pageSize` rows are asked for while the list's end comes into view, until a page holds fewer
// rows; a search replaces the list with its hits and stops the paging until it is closed.
// `Kind` names the two callers, their requests and the page callers' cache options.
template <typename Kind> class PagedSearchList : public rt::MovieClip, public DisplayPageInterface {
public:
    using PageCaller = typename Kind::PageCaller;
    using SearchCaller = typename Kind::SearchCaller;

    static constexpr std::uint32_t A2 = 200;
    static constexpr char const* emptyPhraseNotice = "لطفا عبارتی باز جستجو وارد نمایید";
    static constexpr char const* requestFailedNotice = "در انجام درخواست شما خطایی رخ داده است";
    static constexpr char const* noMatchesNotice = "موردی یافت نشد";
    static constexpr char const* emptyAnswer = "\"[]\"";
    static constexpr double dimmedAlpha = 0.3;

    PagedSearchList();
    ~PagedSearchList() override;

    void setUp(PageData const& page) override;

    // State, readable for tests.
    std::uint32_t lastPage() const { return m_A1; }
    std::string const& contentSearch() const { return m_contentSearch; }
    std::shared_ptr<PageCaller> const& newsLoader() const { return m_newsLoader; }
    std::shared_ptr<SearchCaller> const& searchServic() const { return m_searchServic; }
    std::shared_ptr<DynamicLinks> const& list() const { return m_list; }

protected:
    // A tapped row's link; the row's record is its dynamicData.
    virtual void openRow(LinkData const& link) = 0;
    void navigate(std::string const& pageId, std::int32_t level);

private:
    void requestPage();
    void requestMore();
    void pageAnswered(RestZorvEvent&);
    void pageConnectionError(RestZorvEvent&);
    void pageServerError(RestZorvEvent&);
    void search(rt::Event&);
    void searchAnswered(RestZorvEvent&);
    void searchConnectionError(RestZorvEvent&);
    void searchServerError(RestZorvEvent&);
    void closeSearch(rt::Event&);
    void watchSearchText();
    void enableCloseSearch(bool enabled);
    void showPreLoader(bool shown);
    void rowTapped(rt::Event& event);
    void stopPaging();
    void unLoad();

    std::shared_ptr<DynamicLinks> m_list;
    std::shared_ptr<rt::MovieClip> m_closeSearch;
    // The busy clip; the list shows it at its end while it waits for a page.
    std::shared_ptr<rt::DisplayObject> m_preLoader;
    std::uint32_t m_A1 = 0;
    bool m_add = false;
    std::string m_contentSearch;
    std::shared_ptr<PageCaller> m_newsLoader;
    std::shared_ptr<SearchCaller> m_searchServic;
    std::shared_ptr<TextBox> m_searchText;

    rt::SubscriptionBag m_pageListeners;
    rt::SubscriptionBag m_searchListeners;
    rt::SubscriptionBag m_textListener;
    rt::SubscriptionBag m_subscriptions;
};

}
