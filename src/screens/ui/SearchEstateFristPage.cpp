/*
 * Runs a property search in two modes, by criteria or by listing code, over one SearchCriteria
 * kept for the run. Text boxes, pickers and the tab menu write into those criteria, and a tap on
 * search reads them back according to the selected tab. The criteria mode sends a request, stores
 * the returned rows in StaticVar and then navigates to the results; the code mode stores a record
 * holding just the code and navigates to the details without a request. One search is live at a
 * time, and leaving the stage cancels it along with the lookups.
 */
#include "src/screens/ui/SearchEstateFristPage.h"

#include "platform/core/EventLoop.h"
#include "src/client/StaticVar.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/host/AppContext.h"
#include "src/screens/eventMovie/ThumbnailEvent.h"
#include "src/screens/media/TextBox.h"
#include "src/screens/support/LookupChoices.h"
#include "src/screens/ui/Hints.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/tabMenu/TabMenuEvent.h"
#include "src/shell/tabMenu/TabMenuManager.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"

#include <cmath>

namespace app {

namespace {

    // The limit is counted back in local calendar fields, so the time of day stays the same across
    // a clock change. Early in a month the day drops below 1, as 3 - 7 = -4, and fromLocal has to
    // carry it into the previous month.
    rt::Date lookupAgeLimit()
    {
        auto fields = rt::Date(AppContext::current().loop().wallClock()).localFields();
        fields.day -= SearchEstateFristPage::lookupAgeDays;
        return rt::Date::fromLocal(fields);
    }

    bool readsAsNumber(std::string const& text) { return !text.empty() && !std::isnan(rt::toNumber(text)); }

    std::string numberText(std::int32_t value) { return value == -1 ? std::string() : std::to_string(value); }

}

SearchCriteria& SearchEstateFristPage::criteria()
{
    return AppContext::current().facadeState<SearchCriteria>();
}

// -1 doubles as the unset mark, so negative input falls back to it: "85.7" gives 85, "abc" gives
// 0, "" and "-3" give -1. NaN is tested before the sign because every ordering comparison with NaN
// is false, and it would otherwise reach the integer conversion.
std::int32_t SearchEstateFristPage::boxNumber(std::string const& text)
{
    if (text.empty())
        return -1;
    double number = rt::toNumber(text);
    if (std::isnan(number))
        return 0;
    if (number < 0)
        return -1;
    return rt::toInt32(std::trunc(number));
}

// The slots are positional, so a swapped pair of the same type would still compile and search by
// the wrong criterion. Unset numbers go out as -1 and unset options as false.
std::shared_ptr<GetListFileContentRequest> SearchEstateFristPage::searchRequest()
{
    auto const& c = criteria();
    auto request = std::make_shared<GetListFileContentRequest>();
    request->a1 = c.locationEstate;
    request->a2 = c.kindId;
    request->a3 = c.caseId;
    request->a4 = c.metrFrom;
    request->a5 = c.metrTill;
    request->a6 = c.CountBed;
    request->a7 = c.Floor;
    request->a8 = c.CountUnit;
    request->a9 = c.Parking;
    request->a10 = c.Storage;
    request->a11 = c.Elevator;
    request->a12 = c.Negahban;
    request->a13 = c.Pool;
    request->a14 = c.Furned;
    request->a15 = c.Picture1;
    request->a16 = c.Price1From;
    request->a17 = c.Price1Till;
    request->a18 = c.Price2From;
    request->a19 = c.Price2Till;
    return request;
}

SearchEstateFristPage::SearchEstateFristPage() { findParts(); }

SearchEstateFristPage::~SearchEstateFristPage() = default;

// The two bodies come first because the kind and case texts are looked up inside m_caseBody.
void SearchEstateFristPage::findParts()
{
    m_caseBody = Obj::get<rt::MovieClip>("searchCaseBody_mc", this);
    m_codeBody = Obj::get<rt::MovieClip>("searchCaseByIdBody_mc", this);
    m_kindText = Obj::get<TitleText>("kindText_mc", m_caseBody.get());
    m_caseText = Obj::get<TitleText>("caseText_mc", m_caseBody.get());
    m_preLoader = Obj::get("preLoader_mc", this);
}

void SearchEstateFristPage::setUp(PageData const&)
{
    // 1. The advanced page's criteria start afresh on every visit.
    auto& c = criteria();
    // Region, kind, case, area and listing code are left out of this reset, so what the user
    // entered here is shown again on the next visit.
    c.CountBed = c.Floor = c.CountUnit = -1;
    c.Price1From = c.Price1Till = c.Price2From = c.Price2Till = -1;
    c.Parking = c.Storage = c.Elevator = c.Negahban = c.Pool = c.Furned = c.Picture1 = false;
    // 2.
    auto* body = m_caseBody.get();
    for (auto const* name : { "kind_mc", "kindText_mc" })
        m_pageListeners.add(
            Obj::setButton(Obj::get(name, body).get(), this, &SearchEstateFristPage::openKindPicker));
    for (auto const* name : { "case_mc", "caseText_mc" })
        m_pageListeners.add(
            Obj::setButton(Obj::get(name, body).get(), this, &SearchEstateFristPage::openCasePicker));
    m_pageListeners.add(
        Obj::setButton(Obj::get("search_mc", this).get(), this, &SearchEstateFristPage::onSearchTap));
    // 3.
    m_leaving = addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { unLoad(); });
    // 4. to 8.
    loadLookups();
    makeTextBoxes();
    showChoices();
    // 9.
    if (auto tabs = TabMenuManager::event())
        m_pageListeners.add(
            tabs->addEventListener(TabMenuEvent::SELECT, this, &SearchEstateFristPage::tabSelected));
}

void SearchEstateFristPage::loadLookups()
{
    LookupChoices::Handlers handlers {
        .kindChosen =
            [this](LookupChoices::Choice const& choice, LookupChoices::Origin) {
                criteria().kindId = choice.id;
                criteria().kindTitle = choice.title;
                showChoices();
            },
        .caseChosen =
            [this](LookupChoices::Choice const& choice, LookupChoices::Origin) {
                criteria().caseId = choice.id;
                criteria().caseTitle = choice.title;
                showChoices();
            },
    };
    m_choices = std::make_shared<LookupChoices>(std::move(handlers),
        LookupChoices::Options { .ageLimit = lookupAgeLimit(), .preLoader = m_preLoader });
    m_choices->load();
}

void SearchEstateFristPage::makeTextBoxes()
{
    auto& c = criteria();
    // TextBox::create may yield no box; such a box gets no listener and the remaining ones are
    // still set up.
    auto listen = [this](std::shared_ptr<TextBox> const& box, auto handler) {
        if (box)
            m_pageListeners.add(box->addEventListener(ThumbnailEvent::THUMB_CLICKED, handler));
    };
    if (auto clip = Obj::get<rt::MovieClip>("location_mc", m_codeBody.get())) {
        m_codeBox = TextBox::create(*clip,
            { .value = c.IdCaseSearch.empty() ? locationDefualtView2 : c.IdCaseSearch,
                .clearAfterClicked = true });
        listen(m_codeBox, [](rt::Event& event) {
            auto text = static_cast<ThumbnailEvent&>(event).url().toText();
            // Text that is not a number is stored as empty, so the single emptiness test in
            // onSearchTap catches both a blank and a malformed code.
            criteria().IdCaseSearch = readsAsNumber(text) ? text : std::string();
        });
    }
    if (auto clip = Obj::get<rt::MovieClip>("location_mc", m_caseBody.get())) {
        // The prompt stands in only as the box's value; the stored region stays empty, which is
        // what onSearchTap tests.
        m_regionBox = TextBox::create(*clip,
            { .value = c.locationEstate.empty() ? locationDefualtView : c.locationEstate,
                .clearAfterClicked = true });
        listen(m_regionBox, [](rt::Event& event) {
            criteria().locationEstate = static_cast<ThumbnailEvent&>(event).url().toText();
        });
    }
    if (auto clip = Obj::get<rt::MovieClip>("metrFrom_mc", m_caseBody.get())) {
        m_metrFromBox
            = TextBox::create(*clip, { .value = numberText(c.metrFrom), .softKeyFormat = "number" });
        listen(m_metrFromBox, [](rt::Event& event) {
            criteria().metrFrom = boxNumber(static_cast<ThumbnailEvent&>(event).url().toText());
        });
    }
    if (auto clip = Obj::get<rt::MovieClip>("metrTill_mc", m_caseBody.get())) {
        m_metrTillBox
            = TextBox::create(*clip, { .value = numberText(c.metrTill), .softKeyFormat = "number" });
        listen(m_metrTillBox, [](rt::Event& event) {
            criteria().metrTill = boxNumber(static_cast<ThumbnailEvent&>(event).url().toText());
        });
    }
}

void SearchEstateFristPage::showChoices()
{
    if (m_kindText)
        m_kindText->setUp(criteria().kindTitle);
    if (m_caseText)
        m_caseText->setUp(criteria().caseTitle);
}

void SearchEstateFristPage::tabSelected(TabMenuEvent& event)
{
    auto name = event.name().value_or("");
    criteria().tabStatus = name;
    // Any name other than searchCase, an absent one included, shows the code body, matching the
    // branch onSearchTap takes for the same tabStatus.
    bool byCriteria = name == searchCase;
    if (m_caseBody)
        m_caseBody->setVisible(byCriteria);
    if (m_codeBody)
        m_codeBody->setVisible(!byCriteria);
}

void SearchEstateFristPage::openKindPicker(rt::Event&) { m_choices->openKindPicker(); }

void SearchEstateFristPage::openCasePicker(rt::Event&) { m_choices->openCasePicker(); }

void SearchEstateFristPage::onSearchTap(rt::Event&)
{
    auto const& c = criteria();
    // tabStatus is empty until a tab event has set it, and an empty status takes the code branch
    // below.
    if (c.tabStatus == searchCase) {
        if (c.locationEstate.empty())
            ui::Hints::show(noRegionNotice);
        else
            load_fun();
        return;
    }
    if (c.IdCaseSearch.empty()) {
        ui::Hints::show(badCodeNotice);
        return;
    }
    auto selected = std::make_shared<GetListFileContentResult>();
    // The conversion cannot give NaN here, since the box handler stores only text that reads as a
    // number. The record must be in StaticVar before navigate, which passes on just a page id and
    // a level.
    selected->IdCase = rt::toNumber(c.IdCaseSearch);
    StaticVar::contentInformation() = selected;
    navigate("page_fileInformation", 4);
}

// onSearchTap starts the search through this virtual method, so a derived page can send a
// different request and still use startSearch.
void SearchEstateFristPage::load_fun() { startSearch(searchRequest()); }

void SearchEstateFristPage::startSearch(std::shared_ptr<GetListFileContentRequest> const& request)
{
    // The handler holds the page weakly, so an open wait message does not keep a departed page
    // alive; once the page is gone the handler does nothing.
    ui::Hints::pleaseWait(PopAnswerHandler(std::function<void()>([weak = weak_from_this()] {
        if (auto page = std::static_pointer_cast<SearchEstateFristPage>(weak.lock()))
            page->canselSearch();
    })));
    // The previous search is dropped before its caller is replaced, so its late answer cannot be
    // taken for the new one.
    canselSearch();
    m_searchCaller = std::make_shared<GetListFileContent>(CallerOptions { .offlineDataIsOK = false });
    m_searchListeners.add(m_searchCaller->addEventListener(
        RestZorvEvent::SERVER_RESULT, this, &SearchEstateFristPage::searchArrived));
    for (auto type : { RestZorvEvent::CONNECTION_ERROR, RestZorvEvent::SERVER_ERROR })
        m_searchListeners.add(
            m_searchCaller->addEventListener(type, this, &SearchEstateFristPage::searchFailed));
    // Loading comes last so that the listeners are in place before any result or error can be
    // reported.
    m_searchCaller->load(request);
}

void SearchEstateFristPage::canselSearch()
{
    // Listeners go before the cancel, so nothing the caller reports while being cancelled reaches
    // the page. Calling this with no search running is harmless.
    m_searchListeners.clear();
    if (m_searchCaller)
        m_searchCaller->cansel();
}

void SearchEstateFristPage::searchArrived(RestZorvEvent&)
{
    ui::Hints::hide();
    auto rows = m_searchCaller->data;
    // An empty result keeps the user on this page and leaves the rows of the earlier search in
    // StaticVar untouched.
    if (rows->empty()) {
        ui::Hints::show(noMatchesNotice);
        return;
    }
    // The results page reads its rows from StaticVar in its own setUp, so they must be stored
    // before navigating.
    StaticVar::GetListFileContentStaic() = rows;
    navigate("page_contentSearch", 3);
}

void SearchEstateFristPage::searchFailed(RestZorvEvent&) { ui::Hints::noInternet(); }

void SearchEstateFristPage::navigate(std::string const& pageId, std::int32_t level)
{
    LinkData link;
    link.id = pageId;
    link.level = level;
    AppEventContent event(link);
    dispatchEvent(event);
}

// Cancelling the search first keeps a late answer from navigating away from whatever page is open
// by then. m_leaving stays out of the cleared bag because its handler is the one running.
void SearchEstateFristPage::unLoad()
{
    canselSearch();
    if (m_choices)
        m_choices->cansel();
    m_pageListeners.clear();
}

}
