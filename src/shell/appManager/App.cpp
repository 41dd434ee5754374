/*
 * Routes page changes for the running shell. A PAGE_CHANGES event reaching App goes through
 * managePages, which refuses repeats, keeps the event as the current one and sets the page, menu
 * and title managers to it. With a main animation, a page other than home waits until
 * MAIN_ANIM_IS_READY calls changePage; without one the managers are set at once. Start-up waits
 * for the intro to finish, or runs in the constructor when the layout has none. The static
 * accessors share one State held by the AppContext.
 */
#include "src/shell/appManager/App.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/ContentSoundManager.h"
#include "src/shell/contents/Contents.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Stage.h"
#include "platform/io/LocalStores.h"

#include <algorithm>

namespace app {

namespace {

    void playPageMusic(AppEvent const& event)
    {
        // Plain events carry no page data, so they play the home page's music.
        auto const* content = dynamic_cast<AppEventContent const*>(&event);
        PageData const page = content ? content->pageData : Contents::homePage();
        ContentSoundManager::changeMainMusic(page.musicURL, page.musicVolume);
    }

}

// A listener gets the event by reference, and the sender may have made it on the stack. Anything
// kept past the dispatch must therefore be shared. The cast of the clone holds because each event
// class here clones to its own type.
std::shared_ptr<AppEvent> keepEvent(AppEvent& event)
{
    if (auto shared = std::dynamic_pointer_cast<AppEvent>(event.weak_from_this().lock()))
        return shared;
    return std::static_pointer_cast<AppEvent>(event.clone());
}

App::State& App::state() { return AppContext::current().facadeState<State>(); }

// The clips are looked up once, grandchildren included, and any of them may be null, so each use
// tests its pointer. Virtual calls made while this constructor runs reach App's own versions, not
// a derived class's.
App::App(AppSwitches switches)
    : m_pageManagerObject(Obj::findThisClass<PageManager>(this, { .searchOnGrandChilds = true }))
    , m_menuManagerObject(Obj::findThisClass<MenuManager>(this, { .searchOnGrandChilds = true }))
    , m_titleManager(Obj::findThisClass<TitleManager>(this, { .searchOnGrandChilds = true }))
    , m_introMC(Obj::findThisClass<Intro>(this, { .searchOnGrandChilds = true }))
    , m_mainAnim(Obj::findThisClass<MainAnim>(this, { .searchOnGrandChilds = true }))
    , m_playSounOnBackGroundTo(switches.PlaySounOnBackGroundTo)
{
    auto& kept = state();
    auto& stage = AppContext::current().stage();
    if (switches.activateShineEffect != 0) {
        kept.haveShiner = true;
        m_shineAreaMC = std::make_shared<Shiner>();
        stage.addChild(m_shineAreaMC);
    }
    // The App made last receives the static refresh().
    kept.me = this;
    kept.skipAnimations = switches.skipAllAnimations;
    kept.autoPlayThePageMusics = switches.autoPlayThePageMusics;
    if (m_mainAnim)
        m_subscriptions.add(
            m_mainAnim->addEventListener(AppEvent::MAIN_ANIM_IS_READY, [this](rt::Event&) { changePage(); }));
    // With an intro, start-up waits for its end event; otherwise it happens here.
    if (m_introMC)
        m_subscriptions.add(
            m_introMC->addEventListener(Intro::imFinished, [this](rt::Event&) { intoIsOver(); }));
    else
        appIsStarts();
    m_subscriptions.add(addEventListener(AppEvent::PAGE_CHANGES, [this](rt::Event& event) {
        auto* change = dynamic_cast<AppEvent*>(&event);
        if (!change)
            return;
        // The sender is held just while managePages runs, so that the shine can be added to the
        // clip that asked for the change.
        auto* sender = dynamic_cast<rt::DisplayObject*>(event.target());
        m_requestTarget = sender ? sender->strongReference() : nullptr;
        managePages(keepEvent(*change));
        m_requestTarget.reset();
    }));
    m_subscriptions.add(addEventListener(TitleEvent::CHANGE_TITLE, [this](rt::Event& event) {
        if (auto* title = dynamic_cast<TitleEvent*>(&event))
            changeTheTitle(*title);
    }));
    m_subscriptions.add(stage.addEventListener(rt::EventType::KeyDown, [this](rt::Event& event) {
        if (auto* key = dynamic_cast<rt::KeyboardEvent*>(&event))
            controllBackButton(*key);
    }));
    kept.isInHome = true;
    hopePageOppened(true);
    m_subscriptions.add(addEventListener(MenuEvent::MENU_READY, [this](rt::Event& event) {
        if (auto* menu = dynamic_cast<MenuEvent*>(&event))
            setTheCurrentMenu(*menu);
    }));
    m_subscriptions.add(addEventListener(MenuEvent::MENU_DELETED, [this](rt::Event& event) {
        if (auto* menu = dynamic_cast<MenuEvent*>(&event))
            removeCurrentMenu(*menu);
    }));
    // Nothing set during a run is lost when the app leaves the front or ends.
    m_subscriptions.add(AppContext::current().device().lifecycle().onDeactivate([] {
        if (auto flushed = AppContext::current().stores().flushAll(); !flushed)
            rt::trace("App: cannot write the stores:", flushed.error().message);
    }));
}

App::~App()
{
    // The state lives in the context, which may already be gone. The pointer is cleared just when
    // it is still this object, so a newer App stays registered.
    if (AppContext::exists() && state().me == this)
        state().me = nullptr;
}

std::shared_ptr<AppEvent> App::currentAppEvent() { return state().currentAppEvent; }

// Without a context the answer is false, so this can be asked during shutdown.
bool App::skipAnimations() { return AppContext::exists() && state().skipAnimations; }

void App::setSkipAnimations(bool skip) { state().skipAnimations = skip; }

bool App::haveShiner() { return state().haveShiner; }

std::shared_ptr<rt::DisplayObject> App::currentMenu() { return state().currentMenu.lock(); }

bool App::isInHome() { return state().isInHome; }

// Sends the refresh event through the registered App, where the PAGE_CHANGES listener hands it to
// managePages. Without an App nothing happens.
void App::refresh()
{
    if (auto* me = state().me)
        me->dispatchEvent(*AppEvent::refreshEvent());
}

void App::stopIntro()
{
    if (m_introMC)
        m_introMC->stop();
}

void App::playIntro()
{
    if (m_introMC)
        m_introMC->play();
    else
        appIsStarts();
}

void App::skipIntro()
{
    // Jumps to the last frame but one, so the intro still plays to its end: 100 frames start at
    // 99. The lower bound of 1 keeps a one-frame clip from being sent to frame 0.
    if (m_introMC)
        m_introMC->gotoAndPlay(std::max(1, m_introMC->totalFrames() - 1));
}

// Brings the intro back and plays it in reverse, one step per frame, through rewindIntro. An intro
// that was taken off the stage fades in from transparent; one still showing keeps its alpha.
void App::resetIntro()
{
    if (!m_introMC)
        return;
    if (!m_introMC->stage())
        m_introMC->setAlpha(0);
    addChild(m_introMC);
    m_introMC->stop();
    m_introRewind
        = m_introMC->addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { rewindIntro(); });
}

// Each frame goes one frame back and adds 0.1 alpha. From frame 30 it takes 29 steps to reach
// frame 1, while the fade needs about ten; the listener is dropped when both are done.
void App::rewindIntro()
{
    if (m_introMC->currentFrame() > 1)
        m_introMC->gotoAndStop(m_introMC->currentFrame() - 1);
    m_introMC->setAlpha(std::min(1.0, m_introMC->alpha() + 0.1));
    if (m_introMC->currentFrame() == 1 && m_introMC->alpha() >= 1)
        m_introRewind = {};
}

void App::removeCurrentMenu(MenuEvent&) { state().currentMenu.reset(); }

// The menu is kept as a weak pointer, so currentMenu() gives null once the menu is destroyed.
void App::setTheCurrentMenu(MenuEvent& event) { state().currentMenu = event.menuTarget; }

void App::changeTheTitle(TitleEvent& event)
{
    if (!m_titleManager)
        return;
    // The title manager takes its text from an event's page data, so a page holding just the title
    // is wrapped in one. The event goes straight to that manager, leaving the current page as it
    // is.
    PageData page;
    page.title = event.title;
    auto titled = std::make_shared<AppEventContent>(
        LinkData {}, AppEventContentOptions { .skipHistory = true, .reload = true });
    titled->pageData = page;
    m_titleManager->setUp(titled, { .force = true });
}

void App::controllBackButton(rt::KeyboardEvent& event)
{
    bool backKey = event.keyCode() == rt::KeyCode::Back || event.keyCode() == rt::KeyCode::PageUp;
    // With nothing to go back to, the key keeps its default action. This test must also come
    // before lastPage(), whose result is dereferenced unchecked.
    if (!backKey || !AppEventContent::backAvailable())
        return;
    event.preventDefault();
    auto back = AppEventContent::lastPage();
    dispatchEvent(*back);
}

void App::intoIsOver()
{
    if (m_introMC) {
        // The clip leaves the display but m_introMC still owns it, so resetIntro can show it
        // again.
        Obj::stopAll(m_introMC.get());
        Obj::remove(m_introMC.get());
    }
    appIsStarts();
}

void App::appIsStarts()
{
    ContentSoundManager::setUp(AppContext::current().stage(), m_playSounOnBackGroundTo);
    dispatchEvent(AppEvent({}, AppEvent::APP_STARTS));
    // The default event has type and id "home". From here a plain home request counts as a repeat,
    // and a refresh is refused until another page opens.
    state().currentAppEvent = std::make_shared<AppEvent>();
    backToHomePage();
    dispatchEvent(AppEvent({}, AppEvent::HOME_IS_READY));
}

// Decides whether a request changes the page, and returns false with the current event untouched
// when it does not.
bool App::managePages(std::shared_ptr<AppEvent> const& event)
{
    auto& kept = state();
    if (auto target = m_requestTarget.lock();
        m_shineAreaMC && std::dynamic_pointer_cast<rt::MovieClip>(target))
        m_shineAreaMC->add(target);
    auto const& current = kept.currentAppEvent;
    // A request for the id already shown is dropped unless it asks for a reload: "a" after "a" is
    // refused, "a" with reload passes. Two refreshes share an id, so a current refresh is exempt
    // and the page can be refreshed again.
    if (current && current->myID == event->myID && current->myType != AppEvent::refresh && !event->reload)
        return false;
    if (event->myType == AppEvent::refresh && (!current || current->myType == AppEvent::home))
        return false;
    // current is a reference to this field, so the checks above must come before the assignment.
    kept.currentAppEvent = event;
    if (kept.autoPlayThePageMusics)
        playPageMusic(*event);
    if (!m_mainAnim)
        manageAllAnimatedPaged(event);
    if (event->myType == AppEvent::home) {
        backToHomePage();
        kept.isInHome = true;
        // Home is set up at once instead of waiting for the main animation's ready event.
        changePage();
        hopePageOppened(true);
    } else {
        showExternalPages();
        kept.isInHome = false;
        hopePageOppened(false);
    }
    if (dynamic_cast<AppEventContent const*>(event.get()))
        setPageId(event->myID);
    return true;
}

void App::changePage()
{
    // Set on the first call, even when there is no current event to show yet.
    m_appIsReady = true;
    if (auto current = state().currentAppEvent)
        manageAllAnimatedPaged(current);
}

void App::manageAllAnimatedPaged(std::shared_ptr<AppEvent> const& event)
{
    if (m_pageManagerObject)
        m_pageManagerObject->setUp(event);
    // A refresh rebuilds just the page; the menu and title stay as they are. For other events the
    // menu manager gets null when the event has no content, as with a plain home event.
    bool refresh = AppEvent::isRefereshEvent(event.get());
    if (m_menuManagerObject && !refresh)
        m_menuManagerObject->setUp(dynamic_cast<AppEventContent const*>(event.get()) ? event : nullptr);
    if (m_titleManager && !refresh)
        m_titleManager->setUp(event);
}

void App::backToHomePage()
{
    if (m_mainAnim)
        m_mainAnim->goHome();
}

void App::showExternalPages()
{
    if (m_mainAnim)
        m_mainAnim->goInternalPage();
}

}
