/*
 * Turns a link into a page request by looking up its page, and records the link in the shared
 * state as the current one.
 */
#include "src/shell/appManager/AppEventContent.h"

#include "src/host/AppContext.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/contents/History.h"

namespace app {

// Looks the page up first, because the base class needs its type.
AppEventContent::AppEventContent(std::optional<LinkData> link, AppEventContentOptions options)
    : AppEventContent(link ? Contents::getPage(link->id) : PageData {}, link, options)
{
}

// Without a link the id is empty, not the unset marker, so it does not fall back to the page type.
// Clones bypass this constructor and leave the current link alone.
AppEventContent::AppEventContent(
    PageData page, std::optional<LinkData> const& link, AppEventContentOptions options)
    : AppEvent(page.type, PAGE_CHANGES, link ? link->id : std::string {}, { .reload = options.reload })
    , linkData(link ? link->clone() : LinkData {})
    , pageData(std::move(page))
    , SkipHistory(link ? options.skipHistory : true)
{
    if (linkData.id == Contents::homeID)
        linkData.level = 0;
    state().currentLink = linkData;
    state().anyMade = true;
}

AppEventContent::State& AppEventContent::state() { return AppContext::current().facadeState<State>(); }

LinkData const& AppEventContent::currentLink() { return state().currentLink; }

std::string AppEventContent::currentPage()
{
    return state().anyMade ? state().currentLink.id : Contents::homeID;
}

bool AppEventContent::backAvailable() { return History::backAvailable(); }

std::shared_ptr<AppEventContent> AppEventContent::lastPage() { return History::lastPage(); }

}
