#include "src/screens/ui/FavoritListState.h"

#include "src/client/StaticVar.h"
#include "src/client/localData/FavoritList.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"

namespace app {

FavoritListState::FavoritListState() { m_list = Obj::findThisClass<DynamicLinks>(this); }

void FavoritListState::setUp(PageData const&)
{
    if (!m_list)
        return;
    // 1.
    m_subscriptions.add(m_list->addEventListener(AppEvent::PAGE_CHANGES, this, &FavoritListState::rowTapped));
    // 2.
    double extra = StageManager::stageDelta().height;
    if (auto background = Obj::get("backGround", this))
        background->setHeight(background->height() + extra);
    m_list->chageHeight(m_list->listHeight() + extra);
    // 3. An empty page id: the list keeps no scroll position.
    auto favourites = FavoritList::favoritList();
    if (!favourites || favourites->empty()) {
        ui::Hints::show(noMatchesNotice);
        if (auto back = AppEventContent::lastPage())
            dispatchEvent(*back);
        return;
    }
    PageData page;
    for (auto const& favourite : *favourites) {
        LinkData link;
        link.dynamicData = favourite->clone();
        page.links1.push_back(std::move(link));
    }
    m_list->setUp(page);
}

void FavoritListState::rowTapped(rt::Event& event)
{
    event.stopImmediatePropagation();
    auto* change = dynamic_cast<AppEventContent*>(&event);
    if (!change)
        return;
    auto record = std::dynamic_pointer_cast<GetListFileContentResult>(change->linkData.dynamicData);
    if (!record)
        return;
    StaticVar::contentInformation() = record->clone();
    LinkData link;
    link.id = detailsPageId;
    link.level = 4;
    AppEventContent next(link);
    dispatchEvent(next);
}

}
