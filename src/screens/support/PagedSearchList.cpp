/*
 * Drives one list from two sources: numbered pages and the hits of a text search. requestPage()
 * asks for the next page, pageAnswered() fills or extends the list and arms it to call
 * requestMore(), which closes the circle. A search silences the page caller before it asks for its
 * hits, and closing it starts again at page 1. m_A1 holds the last page asked for and m_add tells
 * whether an answer extends the list or replaces it. Each source has its own listener bag, so one
 * can be dropped without the other.
 */
#include "src/screens/support/PagedSearchList.h"

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/screens/media/TextBox.h"
#include "src/screens/support/InformationLists.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

namespace app {

// Any of the three parts may be absent from the drawing; the methods test for null before they use
// one.
template <typename Kind> PagedSearchList<Kind>::PagedSearchList()
{
    m_list = Obj::findThisClass<DynamicLinks>(this);
    m_closeSearch = Obj::get<rt::MovieClip>("closeSearch_mc", this);
    m_preLoader = Obj::get("preLoader_mc", this);
}

template <typename Kind> PagedSearchList<Kind>::~PagedSearchList() = default;

template <typename Kind> void PagedSearchList<Kind>::setUp(PageData const&)
{
    // 2. first: a stored page arrives inside the request, into a list of its final size.
    double extra = StageManager::stageDelta().height;
    if (auto background = Obj::get("backGround", this))
        background->setHeight(background->height() + extra);
    if (m_list) {
        m_subscriptions.add(
            m_list->addEventListener(AppEvent::PAGE_CHANGES, this, &PagedSearchList::rowTapped));
        m_list->chageHeight(m_list->listHeight() + extra);
    }
    // 1.
    showPreLoader(true);
    m_add = false;
    requestPage();
    enableCloseSearch(false);
    // 3.
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            unLoad();
    }));
    m_subscriptions.add(Obj::setButton(Obj::get("search_btn", this).get(), this, &PagedSearchList::search));
    if (m_closeSearch)
        m_subscriptions.add(
            m_closeSearch->addEventListener(rt::EventType::Click, this, &PagedSearchList::closeSearch));
    watchSearchText();
}

template <typename Kind> void PagedSearchList<Kind>::requestPage()
{
    // Only the last page caller is heard: an earlier one left pending is let go.
    m_pageListeners.clear();
    if (m_newsLoader)
        m_newsLoader->cansel();
    m_newsLoader = std::make_shared<PageCaller>(Kind::pageOptions());
    m_pageListeners.add(
        m_newsLoader->addEventListener(RestZorvEvent::SERVER_RESULT, this, &PagedSearchList::pageAnswered));
    m_pageListeners.add(m_newsLoader->addEventListener(
        RestZorvEvent::CONNECTION_ERROR, this, &PagedSearchList::pageConnectionError));
    m_pageListeners.add(
        m_newsLoader->addEventListener(RestZorvEvent::SERVER_ERROR, this, &PagedSearchList::pageServerError));
    // Counted up before the request: 0 asks for page 1, then 2 and so on. A repeat after a
    // connection error uses the same caller and leaves the number alone.
    ++m_A1;
    auto request = std::make_shared<GetDataKnownRequest>();
    request->a1 = m_A1;
    request->a2 = A2;
    // A stored page answers inside load.
    m_newsLoader->load(request);
}

template <typename Kind> void PagedSearchList<Kind>::requestMore()
{
    // Set before the request, as a stored page may be answered inside it and must already be
    // appended.
    m_add = true;
    requestPage();
}

template <typename Kind> void PagedSearchList<Kind>::pageAnswered(RestZorvEvent&)
{
    showPreLoader(false);
    if (!m_list)
        return;
    PageData page = m_newsLoader->pageData();
    // Counted before the rows are moved into the list; afterwards links1 could no longer tell a
    // full page from a short one. With A2 at 200, 200 rows arm the next request, while 199 or none
    // end the paging.
    std::size_t const rows = page.links1.size();
    if (m_add)
        m_list->addLink(std::move(page.links1));
    else
        m_list->setUp(page);
    // A short page is the last one: the list is not asked for page after page.
    if (rows < A2) {
        stopPaging();
        return;
    }
    m_list->canGetMore([this] { requestMore(); }, m_preLoader);
}

template <typename Kind> void PagedSearchList<Kind>::pageConnectionError(RestZorvEvent&)
{
    // The page number stays as it is and the same caller asks again, so no page is skipped.
    ui::Hints::noInternet();
    m_newsLoader->reLoad();
}

template <typename Kind> void PagedSearchList<Kind>::pageServerError(RestZorvEvent&)
{
    ui::Hints::show(requestFailedNotice);
}

template <typename Kind> void PagedSearchList<Kind>::search(rt::Event&)
{
    // 1.
    if (m_contentSearch.empty()) {
        // An empty phrase leaves everything untouched: the list keeps its rows and its paging.
        ui::Hints::show(emptyPhraseNotice);
        return;
    }
    // 2. Neither a page answer, nor its retry, nor an older search may reach the hits.
    stopPaging();
    m_pageListeners.clear();
    if (m_newsLoader)
        m_newsLoader->cansel();
    m_searchListeners.clear();
    if (m_searchServic)
        m_searchServic->cansel();
    // Stored answers are refused, so the hits shown come from the service and not from an earlier
    // search.
    m_searchServic = std::make_shared<SearchCaller>(CallerOptions { .offlineDataIsOK = false });
    m_searchListeners.add(m_searchServic->addEventListener(
        RestZorvEvent::SERVER_RESULT, this, &PagedSearchList::searchAnswered));
    m_searchListeners.add(m_searchServic->addEventListener(
        RestZorvEvent::CONNECTION_ERROR, this, &PagedSearchList::searchConnectionError));
    m_searchListeners.add(m_searchServic->addEventListener(
        RestZorvEvent::SERVER_ERROR, this, &PagedSearchList::searchServerError));
    auto request = std::make_shared<typename Kind::SearchRequest>();
    request->a1 = m_contentSearch;
    m_searchServic->load(request);
}

template <typename Kind> void PagedSearchList<Kind>::searchAnswered(RestZorvEvent&)
{
    // 3.
    if (m_list) {
        // Hits replace the rows whatever m_add says, and they have no further pages to ask for.
        m_list->setUp(m_searchServic->pageData());
        stopPaging();
    }
    enableCloseSearch(true);
    // The raw answer is compared with four characters, quotes included: a JSON string that holds
    // an empty array. The emptied list and the enabled close button are in place before the notice
    // shows.
    if (m_searchServic->pureData() == emptyAnswer)
        ui::Hints::show(noMatchesNotice);
}

template <typename Kind> void PagedSearchList<Kind>::searchConnectionError(RestZorvEvent&)
{
    ui::Hints::noInternet();
}

template <typename Kind> void PagedSearchList<Kind>::searchServerError(RestZorvEvent&)
{
    ui::Hints::show(requestFailedNotice);
}

template <typename Kind> void PagedSearchList<Kind>::closeSearch(rt::Event&)
{
    watchSearchText();
    m_contentSearch.clear();
    m_add = false;
    // Must precede the request: if page 3 was the last one asked for, the reset makes the next one
    // page 1 instead of 4. With m_add false, that page replaces the hits.
    m_A1 = 0;
    requestPage();
    enableCloseSearch(false);
}

template <typename Kind> void PagedSearchList<Kind>::watchSearchText()
{
    // The former box is let go first, so calling this again never leaves two listeners writing the
    // phrase.
    m_textListener.clear();
    auto box = Obj::get<rt::DisplayObjectContainer>("searchText_mc", this);
    m_searchText = box ? TextBox::create(*box) : nullptr;
    if (!m_searchText)
        return;
    m_textListener.add(
        m_searchText->addEventListener(ThumbnailEvent::THUMB_CLICKED, [this](rt::Event& event) {
            // The box reports its text in the event's url; search() uses the last one reported and
            // does not read the box itself.
            if (auto* changed = dynamic_cast<ThumbnailEvent*>(&event))
                m_contentSearch = changed->url().toText();
        }));
}

template <typename Kind> void PagedSearchList<Kind>::enableCloseSearch(bool enabled)
{
    if (!m_closeSearch)
        return;
    // Dimmed and deaf go together: at alpha 0.3 the clip takes no taps, at 1 it does.
    m_closeSearch->setAlpha(enabled ? 1 : dimmedAlpha);
    m_closeSearch->setMouseEnabled(enabled);
    m_closeSearch->setMouseChildren(false);
    m_closeSearch->setButtonMode(enabled);
}

template <typename Kind> void PagedSearchList<Kind>::showPreLoader(bool shown)
{
    if (m_preLoader)
        m_preLoader->setVisible(shown);
}

template <typename Kind> void PagedSearchList<Kind>::rowTapped(rt::Event& event)
{
    // The list's own page change stops here, so openRow() alone decides where a tapped row leads.
    event.stopImmediatePropagation();
    if (auto* change = dynamic_cast<AppEventContent*>(&event))
        openRow(change->linkData);
}

template <typename Kind> void PagedSearchList<Kind>::navigate(std::string const& pageId, std::int32_t level)
{
    LinkData link;
    link.id = pageId;
    link.level = level;
    // Sent from this page and not from the list, so it does not come back to rowTapped().
    AppEventContent event(link);
    dispatchEvent(event);
}

template <typename Kind> void PagedSearchList<Kind>::stopPaging()
{
    if (m_list)
        m_list->noMoreLinks();
}

template <typename Kind> void PagedSearchList<Kind>::unLoad()
{
    // The listeners go before the cancels, so no answer or retry reaches a page that has left the
    // stage.
    m_pageListeners.clear();
    m_searchListeners.clear();
    m_textListener.clear();
    if (m_newsLoader)
        m_newsLoader->cansel();
    if (m_searchServic)
        m_searchServic->cansel();
}

// The member bodies live in this source file, so only the kinds instantiated here can be linked. A
// further kind needs its own line.
template class PagedSearchList<NewsLists>;
template class PagedSearchList<ArticleLists>;

}
