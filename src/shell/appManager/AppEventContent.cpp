#include "src/shell/appManager/AppEventContent.h"

#include "src/shell/contents/Contents.h"
#include "src/shell/contents/History.h"

namespace app {

AppEventContent::AppEventContent(std::optional<LinkData> link, AppEventContentOptions options)
    : AppEventContent(link ? Contents::getPage(link->id) : PageData {}, link, options)
{
}

AppEventContent::AppEventContent(
    PageData page, std::optional<LinkData> const& link, AppEventContentOptions options)
    : AppEvent(page.type, PAGE_CHANGES, link ? link->id : std::string {}, { .reload = options.reload })
    , linkData(link ? link->clone() : LinkData {})
    , pageData(std::move(page))
    , SkipHistory(link ? options.skipHistory : true)
{
    if (linkData.id == Contents::homeID)
        linkData.level = 0;
    s_currentLink = linkData;
    s_anyMade = true;
}

std::string AppEventContent::currentPage() { return s_anyMade ? s_currentLink.id : Contents::homeID; }

bool AppEventContent::backAvailable() { return History::backAvailable(); }

std::shared_ptr<AppEventContent> AppEventContent::lastPage() { return History::lastPage(); }

void AppEventContent::resetCurrentLink()
{
    s_currentLink = {};
    s_anyMade = false;
}

}
