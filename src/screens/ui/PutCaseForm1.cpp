/*
 * Builds an eight-step form over a draft kept in the app's state, pages through it and sends it.
 * The constructor places step 1, setUp() has the rest placed over later frames, and asking step()
 * or fram_fun() for an unplaced step places the remainder at once. Field changes reach
 * chang_fun(), which updates dependent fields and the names ErrorManager ignores. Saving is a
 * chain: onSave() encodes the photos, photosEncoded() looks for errors, chekMoshavar() checks an
 * advisor's account, and sendData() loads the request. Leaving the page drops the listeners that
 * carry this chain.
 */
#include "src/screens/ui/PutCaseForm1.h"

#include "src/client/map/GeoLocation.h"
#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/webservice/restServices/GetUserPass.h"
#include "src/client/webservice/restServices/PutCase.h"
#include "src/client/webservice/types/GetUserPassRequest.h"
#include "src/host/AppContext.h"
#include "src/screens/components/ComboBoxSender.h"
#include "src/screens/components/ComponentManager.h"
#include "src/screens/components/ComponentManagerEvent.h"
#include "src/screens/components/ErrorManager.h"
#include "src/screens/components/GPS.h"
#include "src/screens/components/Mobile.h"
#include "src/screens/components/PriceBoxSender.h"
#include "src/screens/components/TextBoxSender.h"
#include "src/screens/image/BitmapImageEvent.h"
#include "src/screens/support/AdvisorAccount.h"
#include "src/screens/ui/Hints.h"
#include "src/screens/ui/ImageZorv.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/PageControllEvent.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/EventType.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

namespace {

    // The draft sits behind a shared pointer so that sent() can swap in a fresh one; whoever still
    // holds the old pointer keeps the old draft.
    struct DraftState {
        std::shared_ptr<PutCaseRequest> draft = std::make_shared<PutCaseRequest>();
    };

    // An object that is both interactive and a container gets both switches, so neither it nor the
    // fields inside it take input while it is dimmed.
    void setInput(rt::DisplayObject* object, bool takesInput)
    {
        if (auto* interactive = dynamic_cast<rt::InteractiveObject*>(object))
            interactive->setMouseEnabled(takesInput);
        if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(object))
            container->setMouseChildren(takesInput);
    }

    // Shown at full opacity and taking input, or dimmed and inert.
    void setActive(rt::DisplayObject* object, bool active)
    {
        if (!object)
            return;
        object->setAlpha(active ? 1 : PutCaseForm1::dimmedAlpha);
        setInput(object, active);
    }

    void setShown(rt::DisplayObject* object, bool shown)
    {
        if (object)
            object->setVisible(shown);
    }

    // The step's drawing: the photo list and the map field are placed as their classes, the
    // other steps from their own symbols.
    std::shared_ptr<rt::MovieClip> placeStep(int n)
    {
        if (n == PutCaseForm1::photoStep)
            return std::dynamic_pointer_cast<rt::MovieClip>(
                ShellArtwork::create(PutCaseForm1::photoStepClass));
        if (n == PutCaseForm1::mapStep)
            return std::dynamic_pointer_cast<rt::MovieClip>(ShellArtwork::create(PutCaseForm1::mapStepClass));
        // Step 3, for example, is looked up as "PutCaseStep3", and the first page library that has
        // the symbol wins. With no match the result is null, and placeNextStep() still counts the
        // step but leaves its slot empty.
        auto symbol = std::string(PutCaseForm1::stepSymbol) + std::to_string(n);
        for (auto const& library : ShellArtwork::pageLibraries()) {
            if (library->hasSymbol(symbol))
                return std::dynamic_pointer_cast<rt::MovieClip>(library->place(symbol));
        }
        return nullptr;
    }

    // A name missing from the container gives a null pointer, on which each cast fails, so nothing
    // happens; a field of another type is passed over in the same way.
    void resetIn(rt::DisplayObjectContainer const& container, std::string const& name)
    {
        auto field = Obj::get(name, &container);
        if (auto* mobile = dynamic_cast<Mobile*>(field.get()))
            mobile->reset();
        else if (auto* text = dynamic_cast<TextBoxSender*>(field.get()))
            text->reset();
        else if (auto* price = dynamic_cast<PriceBoxSender*>(field.get()))
            price->reset();
    }

    // Only the pair 0, 0 is refused: 35.7, 0 counts as a position, while 0, 0 or a NaN in either
    // place does not.
    bool isPosition(double latitude, double longitude)
    {
        return !std::isnan(latitude) && !std::isnan(longitude) && !(latitude == 0 && longitude == 0);
    }

}

std::shared_ptr<PutCaseRequest>& PutCaseForm1::putCaseRequest()
{
    return AppContext::current().facadeState<DraftState>().draft;
}

// Family is taken out of the defaults so that it stays required for an ordinary user;
// setMoshavaerStatus() puts it back on the list while the advisor switch is on.
std::vector<std::string> const& PutCaseForm1::fixedIgnoreNames()
{
    static std::vector<std::string> const names = [] {
        auto list = ErrorManager::defaultIgnoreList();
        std::erase(list, "Family");
        return list;
    }();
    return names;
}

PutCaseForm1::PutCaseForm1()
{
    // 1. and 2.
    readAccount();
    // 3.
    makeForm();
    // 4.
    placeNextStep();
    // 5.
    m_pageListeners.add(
        addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { removeForamStage_fun(); }));
    // 6.
    findParts();
    // 7. and 8.
    fram_fun(1);
    // Comes after fram_fun(1), which has already made step 1 visible, so the first display does
    // not depend on what the paging reported before its setup.
    setUpPaging();
    // 9. and 10. come with the last step.
    m_building = false;
}

PutCaseForm1::~PutCaseForm1() = default;

// Runs before the form and step 1 are made, because the fields read the draft as they are placed.
// An empty stored name or password leaves the draft's own value alone.
void PutCaseForm1::readAccount()
{
    m_advisor = AdvisorAccount::isAdvisor();
    auto& draft = *putCaseRequest();
    if (auto name = AdvisorAccount::userName(); !name.empty())
        draft.UserName = name;
    if (auto password = AdvisorAccount::password(); !password.empty())
        draft.Password = password;
}

// The change listener goes on before setup(); m_building is still true here, so a change reported
// while the form is being built is stopped and ignored.
void PutCaseForm1::makeForm()
{
    m_form = std::make_shared<ComponentManager>();
    m_pageListeners.add(addEventListener(ComponentManagerEvent::CHANG, [this](rt::Event& event) {
        if (auto* change = dynamic_cast<ComponentManagerEvent*>(&event))
            chang_fun(*change);
    }));
    auto const& draft = putCaseRequest();
    m_form->setup(draft, rt::Value(draft));
}

// Starts placing one step a frame, at once if the page is not opening, otherwise when its opening
// animation ends.
void PutCaseForm1::placeStepsLater()
{
    auto placeEachFrame = [this] {
        m_stepPlacer = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { placeNextStep(); });
    };
    if (!PageManager::isOpening(*this)) {
        placeEachFrame();
        return;
    }
    m_openWatch
        = addEventListener(PageControllEvent::PAGE_ANIMATION_READY, [this, placeEachFrame](rt::Event& event) {
              // The target test ignores the same event coming from another object, and the count
              // test avoids starting the frame listener when an early request has already placed
              // the steps.
              if (event.target() == this && m_placedSteps < stepCount)
                  placeEachFrame();
          });
}

void PutCaseForm1::placeNextStep()
{
    if (m_placedSteps == stepCount)
        return;
    int const n = ++m_placedSteps;
    // Placing fields can report changes, which chang_fun() must not take for the user's. The
    // earlier value is put back rather than false, since the constructor places step 1 while the
    // flag has to stay true for the rest of its work.
    auto const building = std::exchange(m_building, true);
    auto page = placeStep(n);
    m_building = building;
    if (page) {
        page->setName("page_" + std::to_string(n) + "_mc");
        page->setY(stepTop);
        page->setVisible(n == m_paging.current());
        m_steps[n - 1] = page;
        // Index 1 puts the step just above the page's lowest child and under its other children;
        // in an empty page the index falls to 0, as 1 would be out of range.
        addChildAt(page, std::min(1, numChildren()));
        makeScroller(n);
    }
    if (n == stepCount)
        stepsPlaced();
}

void PutCaseForm1::placeRemainingSteps()
{
    while (m_placedSteps < stepCount)
        placeNextStep();
}

// Runs once, from placeNextStep() when the eighth step is counted. Dropping both subscriptions
// first ends the frame-by-frame placing, also when placeRemainingSteps() got here ahead of it. The
// advisor and price states are applied now because their fields lie on steps 8 and 2, which may
// not have existed earlier.
void PutCaseForm1::stepsPlaced()
{
    m_stepPlacer = {};
    m_openWatch = {};
    // 6.
    findStepParts();
    setActive(m_price2.get(), false);
    if (m_priceTitle)
        m_priceTitle->gotoAndStop(2);
    // 9.
    setUpAdvisorSwitch();
    // 10.
    setMoshavaerStatus();
    chekcomboBox();
}

void PutCaseForm1::findParts()
{
    m_next = Obj::get<rt::MovieClip>("next_mc", this);
    m_prev = Obj::get<rt::MovieClip>("prev_mc", this);
    m_save = Obj::get<rt::MovieClip>("savePutCase_mc", this);
    m_stepTitle = Obj::get<rt::MovieClip>("stepTitle_mc", this);
}

// Needs steps 2 and 8 placed; before that the pointers stay null, which makes chekcomboBox()
// return early.
void PutCaseForm1::findStepParts()
{
    m_price2 = Obj::get("Price2", placed(2).get());
    m_priceTitle = Obj::get<rt::MovieClip>("priceTitle_mc", placed(2).get());
    m_radioButtom = Obj::get<rt::MovieClip>("radioButtom", placed(8).get());
}

// May build steps as a side effect, unlike placed(), which only looks. A number outside 1 to 8
// gives null.
std::shared_ptr<rt::MovieClip> PutCaseForm1::step(int number)
{
    if (number > m_placedSteps)
        placeRemainingSteps();
    return placed(number);
}

std::shared_ptr<rt::MovieClip> const& PutCaseForm1::placed(int number) const
{
    static std::shared_ptr<rt::MovieClip> const none;
    if (number < 1 || number > stepCount)
        return none;
    return m_steps[number - 1];
}

// makeScrollers() comes first so that m_stepRoom is known when later steps are placed;
// placeNextStep() then gives those steps their scrollers itself.
void PutCaseForm1::setUp(PageData const&)
{
    makeScrollers();
    placeStepsLater();
    if (!m_save)
        return;
    m_pageListeners.add(Obj::setButton(m_save.get(), this, &PutCaseForm1::onSave));
    m_save->setVisible(false);
}

// A taller screen gives the steps its extra height, with the paging buttons at the bottom; a
// step taller than its room scrolls there.
void PutCaseForm1::makeScrollers()
{
    // With 120 units of extra height the buttons move down by 120 and a step's room grows from 680
    // to 800; a negative difference counts as 0. The shift is added to the current y, so this must
    // run once per page.
    double const extra = std::max(0.0, StageManager::stageDelta().height);
    for (auto const* name : { "next_mc", "prev_mc", "savePutCase_mc", "pagingLine_mc", "pagingCover_mc" }) {
        if (auto part = Obj::get(name, this))
            part->setY(part->y() + extra);
    }
    m_stepRoom = stepHeight + extra;
    for (int n = 1; n <= m_placedSteps; ++n)
        makeScroller(n);
}

void PutCaseForm1::makeScroller(int n)
{
    // The photo list and the map lay themselves out; a map view never lies over a scroller.
    auto const& page = placed(n);
    // A room of 0 means setUp() has not run yet, as when the constructor places step 1;
    // makeScrollers() comes back for that step.
    if (m_stepRoom <= 0 || !page || n == photoStep || n == mapStep || page->height() <= m_stepRoom)
        return;
    ScrollKivra::create(
        page, { 0, stepTop, stepWidth, m_stepRoom }, rt::Rectangle { 0, 0, stepWidth, page->height() });
}

// Shows one step and hides the others. The missing steps are placed before the loop, so that the
// requested one exists when visibility is set.
void PutCaseForm1::fram_fun(int n)
{
    if (n > m_placedSteps)
        placeRemainingSteps();
    // 1.
    for (int i = 1; i <= stepCount; ++i)
        setShown(placed(i).get(), i == n);
    // 2.
    if (n == 7) {
        showMap();
        GeoLocation::create()->setup();
    } else {
        heideMap();
    }
    // 3.
    setShown(m_save.get(), n == stepCount);
    if (m_stepTitle)
        m_stepTitle->gotoAndStop(n);
}

void PutCaseForm1::setUpPaging()
{
    m_paging.setup(1, stepCount, 1);
    auto show = [this] { fram_fun(m_paging.current()); };
    m_paging.setButtons_fun(m_next, SetButton::NEXT, show);
    m_paging.setButtons_fun(m_prev, SetButton::PREV, show);
}

// Needs m_radioButtom from findStepParts(). A choice is stored in m_advisor before
// setMoshavaerStatus() runs, since that method reads the flag, and is then handed to
// AdvisorAccount.
void PutCaseForm1::setUpAdvisorSwitch()
{
    auto choose = [this](bool advisor) {
        m_advisor = advisor;
        setMoshavaerStatus();
        AdvisorAccount::setAdvisor(advisor);
    };
    if (auto yes = Obj::get("yes", m_radioButtom.get()))
        m_pageListeners.add(
            yes->addEventListener(rt::EventType::Click, [choose](rt::Event&) { choose(true); }));
    if (auto no = Obj::get("no", m_radioButtom.get()))
        m_pageListeners.add(
            no->addEventListener(rt::EventType::Click, [choose](rt::Event&) { choose(false); }));
}

// Swaps the two field groups of step 8: an advisor sees the account fields and gets the contact
// fields dimmed, with Mobile and Family excused from checking; otherwise the account fields are
// hidden and those two count again.
void PutCaseForm1::setMoshavaerStatus()
{
    auto const* contacts = step(8).get();
    // 1.
    if (m_radioButtom)
        m_radioButtom->gotoAndStop(m_advisor ? "true" : "false");
    // 2.
    for (auto const* name : { "UserName", "Password", "userTitle_mc", "passTitle_mc", "zorvaneLink_mc" })
        setShown(Obj::get(name, contacts).get(), m_advisor);
    // 3.
    for (auto const* name : { "Family", "TelUser", "Mobile", "EmailAddress", "titleMovie_mc" })
        setActive(Obj::get(name, contacts).get(), !m_advisor);
    // 4.
    m_advisorIgnore1 = m_advisor ? std::optional<std::string>("Mobile") : std::nullopt;
    m_advisorIgnore2 = m_advisor ? std::optional<std::string>("Family") : std::nullopt;
    setIgnorList();
    // 5.
    resetField("Mobile");
    resetField("Family");
}

// Applies the request kind to the second price: kind 3 enables Price2 and shows title frame 1,
// while another kind dims it, shows frame 2 and excuses it from checking. A kind chosen before the
// steps are complete is not lost, because stepsPlaced() calls this again.
void PutCaseForm1::chekcomboBox()
{
    if (!m_price2)
        return;
    // 1.
    bool const rent = putCaseRequest()->IdKindRequest == mortgageAndRent;
    setActive(m_price2.get(), rent);
    if (m_priceTitle)
        m_priceTitle->gotoAndStop(rent ? 1 : 2);
    m_priceIgnore = rent ? std::nullopt : std::optional<std::string>("Price2");
    // 2.
    setIgnorList();
    // 3.
    resetField("Price2");
}

// Rebuilds the whole list instead of editing it, so no name from an earlier state lingers. An
// advisor whose request is not kind 3 gets Mobile, Family and Price2, followed by the fixed names.
void PutCaseForm1::setIgnorList()
{
    std::vector<std::string> list;
    for (auto const* name : { &m_advisorIgnore1, &m_advisorIgnore2, &m_priceIgnore }) {
        if (*name)
            list.push_back(**name);
    }
    auto const& fixed = fixedIgnoreNames();
    list.insert(list.end(), fixed.begin(), fixed.end());
    ErrorManager::ignoreList() = std::move(list);
}

// Looks through the placed steps, so callers need not know which one holds the field.
void PutCaseForm1::resetField(std::string const& name)
{
    for (auto const& page : m_steps) {
        if (page)
            resetIn(*page, name);
    }
}

void PutCaseForm1::reloadField(std::string const& name)
{
    if (auto field = Obj::get<ComboBoxSender>(name, step(1).get()))
        field->reload();
}

// Choices narrow from state to city to range, so a change reloads the lists below it: a new
// IdState reloads IdCity and IdRange, a new IdCity just IdRange. The event is stopped even while
// building, so the page's parents do not receive it.
void PutCaseForm1::chang_fun(ComponentManagerEvent& event)
{
    event.stopPropagation();
    if (m_building)
        return;
    auto const& name = event.componentName();
    if (name == "IdKindRequest") {
        chekcomboBox();
    } else if (name == "IdState") {
        reloadField("IdCity");
        reloadField("IdRange");
    } else if (name == "IdCity") {
        reloadField("IdRange");
    }
}

// The notice's handler holds the page weakly, so an answer that comes after the page is gone does
// nothing.
void PutCaseForm1::onSave(rt::Event&)
{
    // 1.
    ui::Hints::pleaseWait(PopAnswerHandler(std::function<void()>([weak = weak_from_this()] {
        if (auto page = std::static_pointer_cast<PutCaseForm1>(weak.lock()))
            page->cancelFun();
    })));
    // Only an advisor's sending names a user.
    if (!m_advisor)
        m_form->setObj("IdUsers", rt::Value("0"));
    // 2.
    m_photoListener = {};
    m_photoEncoder = std::make_shared<ImageZorv>();
    // Must be in place before addImages(), which sends its event before it returns;
    // photosEncoded() therefore runs inside that call.
    m_photoListener = m_photoEncoder->addEventListener(
        BitmapImageEvent::BASE64_COMPELETED, this, &PutCaseForm1::photosEncoded);
    m_photoEncoder->addImages();
}

// The errors are read here, once the photos are in the form. An ordinary user cannot see the name
// and password fields, so their errors are dropped; of what remains, the first message is shown
// and the save ends.
void PutCaseForm1::photosEncoded(rt::Event&)
{
    m_photoListener = {};
    // 3.
    auto errors = m_form->errorlist();
    if (!m_advisor)
        std::erase_if(errors, [](ErrorItem const& item) {
            return item.id == ErrorManager::passwordId || item.id == ErrorManager::userNameId;
        });
    // 4.
    if (!errors.empty()) {
        ui::Hints::show(errors.front().message);
        return;
    }
    // 5.
    if (m_advisor)
        chekMoshavar();
    else
        sendData();
}

void PutCaseForm1::chekMoshavar()
{
    auto const& draft = *putCaseRequest();
    // 1.
    auto request = GetUserPassRequest::of(draft.UserName, draft.Password);
    // 2.
    getUserPassCancel();
    // 3. and 4.: the wait notice first, so that a refusal inside load replaces it.
    ui::Hints::pleaseWait(PopAnswerHandler(std::function<void()>([weak = weak_from_this()] {
        if (auto page = std::static_pointer_cast<PutCaseForm1>(weak.lock()))
            page->getUserPassCancel();
    })));
    m_accountCheck = std::make_shared<GetUserPass>();
    m_accountListeners.add(
        m_accountCheck->addEventListener(RestZorvEvent::SERVER_RESULT, this, &PutCaseForm1::accountAnswered));
    for (auto type : { RestZorvEvent::CONNECTION_ERROR, RestZorvEvent::SERVER_ERROR })
        m_accountListeners.add(m_accountCheck->addEventListener(type, this, &PutCaseForm1::accountFailed));
    m_accountCheck->load(request);
}

// The verdict is read before getUserPassCancel(), which lets go of the check. IdUsers must take
// the user name before sendData(), which clears that name from the draft.
void PutCaseForm1::accountAnswered(RestZorvEvent&)
{
    if (!m_accountCheck || !m_accountCheck->isAccepted()) {
        getUserPassCancel();
        ui::Hints::show(wrongAccountNotice);
        return;
    }
    getUserPassCancel();
    auto& draft = *putCaseRequest();
    draft.IdUsers = draft.UserName;
    sendData();
}

// A connection error keeps the check and its listeners and loads again, so a later answer still
// reaches accountAnswered(). A server error ends the check with the same notice as a refused
// account.
void PutCaseForm1::accountFailed(RestZorvEvent& event)
{
    if (event.type() == RestZorvEvent::CONNECTION_ERROR) {
        ui::Hints::noInternet();
        if (m_accountCheck)
            m_accountCheck->reLoad();
        return;
    }
    getUserPassCancel();
    ui::Hints::show(wrongAccountNotice);
}

void PutCaseForm1::getUserPassCancel()
{
    m_accountListeners.clear();
    if (m_accountCheck)
        m_accountCheck->cansel();
    m_accountCheck.reset();
}

// The name and password go to AdvisorAccount first and are then cleared, so the request is loaded
// without them; clearing them earlier would store empty strings.
void PutCaseForm1::sendData()
{
    auto const& draft = putCaseRequest();
    // 1.
    AdvisorAccount::setUserName(draft->UserName.value_or(""));
    AdvisorAccount::setPassword(draft->Password.value_or(""));
    // 2.
    cancelSending();
    // 3.
    m_sending = std::make_shared<PutCase>();
    m_sendListeners.add(m_sending->addEventListener(RestZorvEvent::SERVER_RESULT, this, &PutCaseForm1::sent));
    for (auto type : { RestZorvEvent::CONNECTION_ERROR, RestZorvEvent::SERVER_ERROR })
        m_sendListeners.add(m_sending->addEventListener(type, this, &PutCaseForm1::sendFailed));
    // 4.
    draft->Password.reset();
    draft->UserName.reset();
    forgetUnchosenPosition();
    // 5.
    m_sending->load(draft);
}

// A position the map never gave (unset, or 0, 0 from an earlier round trip) is sent as none.
void PutCaseForm1::forgetUnchosenPosition()
{
    auto& draft = *putCaseRequest();
    if (isPosition(draft.Lat, draft.Lon))
        return;
    // Both are cleared together, so a half-set pair such as NaN, 51.4 does not leave one lone
    // coordinate behind.
    draft.Lat = rt::NaN;
    draft.Lon = rt::NaN;
}

// The answer's text is taken before cancelSending() releases the sender. After that the draft, the
// form's data and the photo list start afresh, and the page goes back if there is a last page.
void PutCaseForm1::sent(RestZorvEvent&)
{
    auto answer = m_sending ? m_sending->pureData() : std::string();
    cancelSending();
    ui::Hints::show(std::string(sentNotice) + "\n" + answer, { .delyTime = 0 });
    putCaseRequest() = std::make_shared<PutCaseRequest>();
    m_form->resetData();
    ImageZorv::resat();
    if (auto back = AppEventContent::lastPage())
        dispatchEvent(*back);
}

// The draft is not replaced here, unlike after a success.
void PutCaseForm1::sendFailed(RestZorvEvent& event)
{
    bool const connection = event.type() == RestZorvEvent::CONNECTION_ERROR;
    cancelSending();
    ui::Hints::show(connection ? connectionErrorNotice : serverErrorNotice);
}

void PutCaseForm1::cancelFun()
{
    m_photoListener = {};
    cancelSending();
}

// Listeners go first, so nothing reported during the cancelling comes back to this page. With no
// sending under way it does nothing more, which lets sendData() call it up front.
void PutCaseForm1::cancelSending()
{
    m_sendListeners.clear();
    if (m_sending)
        m_sending->cansel();
    m_sending.reset();
}

// Ends the pending work with the page, but leaves the draft and the photo list as they are.
void PutCaseForm1::removeForamStage_fun()
{
    heideMap();
    cancelSending();
    m_photoListener = {};
    getUserPassCancel();
}

void PutCaseForm1::showMap()
{
    if (auto map = std::dynamic_pointer_cast<GPS>(step(mapStep)))
        map->showMap();
}

// Looks the map up with placed(), not step(), so that hiding it does not build the steps that are
// still waiting; fram_fun(1) calls this from the constructor, when step 7 does not exist.
void PutCaseForm1::heideMap()
{
    if (auto map = std::dynamic_pointer_cast<GPS>(placed(mapStep)))
        map->heideMap();
}

}
