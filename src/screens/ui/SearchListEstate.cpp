#include "src/screens/ui/SearchListEstate.h"

#include "src/client/StaticVar.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

namespace app {

SearchListEstate::SearchListEstate() { m_list = Obj::findThisClass<DynamicLinks>(this); }

void SearchListEstate::setUp(PageData const&)
{
    if (!m_list)
        return;
    // 1.
    m_subscriptions.add(m_list->addEventListener(AppEvent::PAGE_CHANGES, this, &SearchListEstate::rowTapped));
    // 2.
    double extra = StageManager::stageDelta().height;
    if (auto background = Obj::get("backGround", this))
        background->setHeight(background->height() + extra);
    m_list->chageHeight(m_list->listHeight() + extra);
    // 3.
    if (auto more = Obj::get("more_mc", this)) {
        more->setY(m_list->y() + m_list->listHeight() - 10);
        m_subscriptions.add(Obj::setButton(more.get(), this, &SearchListEstate::openMore));
    }
    // 4.
    auto const& rows = StaticVar::GetListFileContentStaic();
    if (!rows || rows->empty()) {
        ui::Hints::show(noMatchesNotice);
        if (auto back = AppEventContent::lastPage())
            dispatchEvent(*back);
        return;
    }
    PageData page;
    page.id = listPageId;
    for (auto const& row : *rows) {
        LinkData link;
        link.dynamicData = row->clone();
        page.links1.push_back(std::move(link));
    }
    m_list->setUp(page);
}

void SearchListEstate::rowTapped(rt::Event& event)
{
    event.stopImmediatePropagation();
    auto* change = dynamic_cast<AppEventContent*>(&event);
    if (!change)
        return;
    auto record = std::dynamic_pointer_cast<GetListFileContentResult>(change->linkData.dynamicData);
    if (!record)
        return;
    StaticVar::contentInformation() = record->clone();
    navigate("page_fileInformation", 4);
}

void SearchListEstate::openMore(rt::Event&) { navigate("searchMore", 4); }

void SearchListEstate::navigate(std::string const& pageId, std::int32_t level)
{
    LinkData link;
    link.id = pageId;
    link.level = level;
    AppEventContent event(link);
    dispatchEvent(event);
}

}
