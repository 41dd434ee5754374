/*
 * Loads and shows the details of the listing held in StaticVar::contentInformation. setUp wires
 * the buttons, fits the heights and starts the request; answered then fills the rows, the call
 * target and the media box. A cached copy and a later update both end in answered, so it has to
 * bear repeated calls. A server error steps back a page, while a connection error keeps the page
 * and asks again. Leaving the stage ends the request.
 */
#include "src/screens/ui/FileInformation.h"

#include "src/client/StaticVar.h"
#include "src/client/localData/FavoritList.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/support/DetailRowData.h"
#include "src/client/webservice/restServices/GetFileInformation.h"
#include "src/host/AppContext.h"
#include "src/screens/ui/FileInformationTabe.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/PageControllEvent.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/UrlOpener.h"

namespace app {

FileInformation::FileInformation()
{
    m_list = Obj::findThisClass<DynamicLinks>(this);
    m_mediaBox = Obj::findThisClass<FileInformationTabe>(this);
    m_favourite = Obj::get<rt::MovieClip>("favorit_mc", this);
}

FileInformation::~FileInformation() = default;

void FileInformation::setUp(PageData const&)
{
    // 1.
    showPreLoader(true);
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unLoad(); }));
    // 2.
    m_subscriptions.add(Obj::setButton(Obj::get("call_mc", this).get(), this, &FileInformation::call));
    // 3.
    auto selected = StaticVar::contentInformation();
    // An index of -1 means the listing is not stored; without a selection the button also shows
    // "false".
    showFavourite(selected && FavoritList::getIndex(selected->IdCase) != -1);
    m_subscriptions.add(Obj::setButton(m_favourite.get(), this, &FileInformation::toggleFavourite));
    // 4. Detail rows never navigate; an address row opens outside by itself.
    if (m_list)
        m_subscriptions.add(m_list->addEventListener(
            AppEvent::PAGE_CHANGES, [](rt::Event& event) { event.stopImmediatePropagation(); }));
    // 5.
    double extra = StageManager::stageDelta().height;
    if (auto background = Obj::get("backGround", this))
        background->setHeight(background->height() + extra);
    if (m_list)
        m_list->chageHeight(m_list->listHeight() + extra);
    // The photo waits while the page area opens: its decoding and sizing would land in the
    // opening's frames, which draw the whole new page.
    if (m_mediaBox && PageManager::isOpening(*this)) {
        // The hold is set before the load below, so an early cached answer already finds it in
        // force.
        m_mediaBox->holdPhotos(true);
        m_subscriptions.add(
            addEventListener(PageControllEvent::PAGE_ANIMATION_READY, [this](rt::Event& event) {
                // The event counts only when this page is its target; one from another object must
                // not release the photo.
                if (event.target() == this)
                    m_mediaBox->holdPhotos(false);
            }));
    }
    // 6. A cached copy shows at once; the service is asked every time.
    m_caller = std::make_shared<GetFileInformation>(
        CallerOptions { .offlineDataIsOK = true, .instantOfflineData = true });
    for (auto type : { RestZorvEvent::SERVER_RESULT, RestZorvEvent::SERVER_RESULT_UPDATE })
        m_callerListeners.add(m_caller->addEventListener(type, this, &FileInformation::answered));
    // The listeners are in place before load, so an answer given at once is not missed.
    m_callerListeners.add(
        m_caller->addEventListener(RestZorvEvent::SERVER_ERROR, this, &FileInformation::serverError));
    m_callerListeners.add(
        m_caller->addEventListener(RestZorvEvent::CONNECTION_ERROR, this, &FileInformation::connectionError));
    auto request = std::make_shared<GetFileInformationRequest>();
    // Without a selection the request still goes out, with NaN as its id.
    request->a1 = selected ? selected->IdCase : rt::NaN;
    m_caller->load(request);
}

void FileInformation::answered(RestZorvEvent&)
{
    showPreLoader(false);
    if (m_list)
        m_list->setUp(m_caller->pageData());
    auto const& records = *m_caller->data;
    // The raw text is compared as well as the record count, so either sign of an empty answer
    // leads back.
    if (m_caller->pureData() == emptyAnswer || records.empty()) {
        ui::Hints::show(noMatchesNotice);
        goBack();
        return;
    }
    auto const& first = records.front();
    // The mobile number wins; Tel is used only when Mobile is missing or empty. If neither yields
    // a target, m_callTarget keeps its earlier value.
    auto phone = first->Mobile && !first->Mobile->empty() ? first->Mobile : first->Tel;
    if (phone && !phone->empty()) {
        if (auto target = DetailRowData::telURL(*phone))
            m_callTarget = *target;
    }
    if (m_mediaBox)
        m_mediaBox->getInformation(first);
}

void FileInformation::serverError(RestZorvEvent&)
{
    ui::Hints::noInternet();
    showPreLoader(false);
    goBack();
}

void FileInformation::connectionError(RestZorvEvent&)
{
    ui::Hints::noInternet();
    // The caller and its listeners stay, so the repeated request ends in the same handlers.
    m_caller->reLoad();
    showPreLoader(true);
}

void FileInformation::call(rt::Event&)
{
    // The target is empty until an answer brings a number, so an early tap does nothing.
    if (m_callTarget.empty())
        return;
    if (auto opened = AppContext::current().urlOpener().open(m_callTarget); !opened)
        rt::trace("FileInformation: the dialer did not open");
}

void FileInformation::toggleFavourite(rt::Event&)
{
    auto selected = StaticVar::contentInformation();
    if (!selected)
        return;
    // The button shows what addItem returns, so the list decides the new state.
    showFavourite(FavoritList::addItem(selected));
}

void FileInformation::showFavourite(bool isFavourite)
{
    if (m_favourite)
        m_favourite->gotoAndStop(isFavourite ? "true" : "false");
}

void FileInformation::showPreLoader(bool shown)
{
    if (auto preLoader = Obj::get("preLoader_mc", this))
        preLoader->setVisible(shown);
}

void FileInformation::goBack()
{
    if (auto back = AppEventContent::lastPage())
        dispatchEvent(*back);
}

void FileInformation::unLoad()
{
    // The listeners go first, so nothing sent during the cancelling can reach the page.
    m_callerListeners.clear();
    if (m_caller)
        m_caller->cansel();
}

}
