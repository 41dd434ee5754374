/*
 * Fills a page's list with copies of result records and turns a tap on a row into a details page.
 * A derived page calls prepareList first and goes on only when it returns true, because showRows
 * uses the list unchecked. The tapped record travels through StaticVar::contentInformation, while
 * the page event carries just an id and a level.
 */
#include "src/screens/support/SummaryRowsPage.h"

#include "src/client/StaticVar.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"

namespace app {

SummaryRowsPage::SummaryRowsPage(std::string detailsPageId)
    : m_detailsPageId(std::move(detailsPageId))
{
    m_list = Obj::findThisClass<DynamicLinks>(this);
}

bool SummaryRowsPage::prepareList()
{
    if (!m_list)
        return false;
    m_subscriptions.add(m_list->addEventListener(AppEvent::PAGE_CHANGES, this, &SummaryRowsPage::rowTapped));
    // Both heights grow from their current values, so a second call would add the extra again.
    double extra = StageManager::stageDelta().height;
    if (auto background = Obj::get("backGround", this))
        background->setHeight(background->height() + extra);
    m_list->chageHeight(m_list->listHeight() + extra);
    return true;
}

void SummaryRowsPage::showRows(
    std::shared_ptr<ResultList<GetListFileContentResult>> const& rows, std::string listId)
{
    // Null and empty results are treated alike; without a last page only the notice appears.
    if (!rows || rows->empty()) {
        ui::Hints::show(noMatchesNotice);
        if (auto back = AppEventContent::lastPage())
            dispatchEvent(*back);
        return;
    }
    PageData page;
    page.id = std::move(listId);
    for (auto const& row : *rows) {
        LinkData link;
        link.dynamicData = row->clone();
        page.links1.push_back(std::move(link));
    }
    m_list->setUp(page);
}

void SummaryRowsPage::rowTapped(rt::Event& event)
{
    // Rows never reach the shell: the page opens the details itself.
    event.stopImmediatePropagation();
    auto* change = dynamic_cast<AppEventContent*>(&event);
    if (!change)
        return;
    auto record = std::dynamic_pointer_cast<GetListFileContentResult>(change->linkData.dynamicData);
    if (!record)
        return;
    // The selection is stored before the event goes out, so a page opened by it finds the record.
    StaticVar::contentInformation() = record->clone();
    navigate(m_detailsPageId, 4);
}

void SummaryRowsPage::navigate(std::string const& pageId, std::int32_t level)
{
    LinkData link;
    link.id = pageId;
    link.level = level;
    AppEventContent next(link);
    dispatchEvent(next);
}

}
