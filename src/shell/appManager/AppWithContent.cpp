/*
 * Starts the shell once its content is ready and filters page changes before App sees them. The
 * constructor stops the intro and sets up Contents, whose start callback runs startApp to play the
 * intro and begin the version check. In managePages a page's veto holds the request until
 * LET_PAGE_CHANGE releases it; otherwise the request goes to App, and an accepted one may enter
 * the history. An outdated version leads to stopThisVersion, which rewinds the intro and opens the
 * store page.
 */
#include "src/shell/appManager/AppWithContent.h"

#include "src/host/AppContext.h"
#include "src/shell/PopMenu1.h"
#include "src/shell/VersionController.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/DeveloperPage.h"
#include "src/shell/appManager/RankingSystem.h"
#include "src/shell/contents/Contents.h"
#include "src/shell/contents/History.h"
#include "src/shell/sliderMenu/SliderManager.h"
#include "src/shell/stageManager/StageManager.h"
#include "src/shell/support/DescriptorChecks.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/DevicePrefrence.h"

#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/UrlOpener.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <stdexcept>

namespace app {

AppWithContent::State& AppWithContent::state() { return AppContext::current().facadeState<State>(); }

AppWithContent::AppWithContent(AppWithContentSwitches switches)
    : App({ .autoPlayThePageMusics = switches.autoChangeMusics,
        .skipAllAnimations = switches.skipAllAnimations,
        .activateShineEffect = switches.activateShineEffect,
        .PlaySounOnBackGroundTo = switches.PlaySounOnBackGroundTo })
    , m_activeVersionControll(switches.addVersionControll)
{
    auto& stage = AppContext::current().stage();
    state().me = this;
    if (switches.animagePageContents)
        PageManager::activatePageAnimation();
    // Holds the intro until startApp plays it.
    stopIntro();
    Contents::setUp({ .onStart = [this] { startApp(); },
        .multiLanguage = switches.supportsMultiLanguage,
        .autoConvert = switches.autoLanguageConvertEnabled,
        .stage = &stage,
        .loadConfig = switches.loadConfig });
    // The config is dereferenced here and in later methods, so Contents::setUp must come first.
    auto& config = *Contents::config();
    if (switches.manageStageManager) {
        activateStageManager(config.debugStageWidth, config.debugStageHeight);
        subscriptions().add(StageManager::eventDispatcher().addEventListener(
            StageManagerEvent::STAGE_RESIZED, [this](rt::Event&) { updateConfigRects(); }));
        updateConfigRects();
    }
    auto home = Contents::homePage();
    // A NaN size means the home page sets none, and the stage's size is used: NaN width on a 1024
    // wide stage gives 1024.
    state().contentRect = { 0, 0, std::isnan(home.contentW) ? stage.stageWidth() : home.contentW,
        std::isnan(home.contentH) ? stage.stageHeight() : home.contentH };
    subscriptions().add(addEventListener(PageControllEvent::PREVENT_PAGE_CHANGING, [this](rt::Event& event) {
        if (auto* veto = dynamic_cast<PageControllEvent*>(&event))
            preventPageChanging(*veto);
    }));
    subscriptions().add(addEventListener(PageControllEvent::LET_PAGE_CHANGE, [this](rt::Event& event) {
        if (auto* release = dynamic_cast<PageControllEvent*>(&event))
            letThePreventedAppEventRelease(*release);
    }));
    // Either the switch or the config turns animations off, which also turns off the version
    // check.
    if (switches.skipAllAnimations || config.skipAnimations) {
        m_activeVersionControll = false;
        skipIntro();
        setSkipAnimations(true);
    }
    // The config's flag counts just when loadConfig is set; the switch works by itself.
    bool deepLinks = (config.activateURLCaller && switches.loadConfig) || switches.activateURLCaller;
    if (deepLinks)
        subscriptions().add(AppContext::current().device().lifecycle().onInvoke(
            [this](std::vector<std::string> const& arguments) { URICalled(arguments); }));
    auto messages = DescriptorChecks::collect(
        { .deepLinks = deepLinks, .developerPage = switches.addTheDeveloperPage });
    if (switches.activateRankSystem) {
        if (!PopMenu1::isExists())
            throw std::runtime_error("You have to add pop menus to activate auto rank system");
        subscriptions().add(
            addEventListener(AppEvent::APP_STARTS, [](rt::Event&) { RankingSystem::start(); }));
    }
    // Thrown last; an empty text means the checks found nothing to report.
    if (!messages.empty())
        throw std::runtime_error(messages);
}

AppWithContent::~AppWithContent()
{
    if (AppContext::exists() && state().me == this)
        state().me = nullptr;
}

rt::Rectangle AppWithContent::contentRect()
{
    // Works on a copy, so repeated calls do not add the extra room twice. A kept 768 by 1024 with
    // a delta of 0 by 200 gives 768 by 1224.
    auto rect = state().contentRect;
    if (StageManager::isSetUp()) {
        auto delta = StageManager::stageDelta();
        rect.width += delta.width;
        rect.height += delta.height;
    }
    return rect;
}

// A veto holds while its receiver is set and its page is alive and on the stage. A page that
// leaves the stage without releasing it no longer blocks anything.
bool AppWithContent::permitionRequiredToChangePage()
{
    auto const& kept = state();
    auto page = kept.preventorPage.lock();
    return kept.preventorFunction && page && page->stage();
}

void AppWithContent::URICalled(std::vector<std::string> const& arguments)
{
    // Deep-link arguments are only reported: they never become page ids or paths.
    std::string joined;
    for (auto const& argument : arguments)
        joined += (joined.empty() ? "" : " ") + argument;
    rt::trace("AppWithContent: invoked with", joined);
}

// There is room for one veto: a later one replaces the earlier.
void AppWithContent::preventPageChanging(PageControllEvent& event)
{
    state().preventorFunction = event.permitionReceiver;
    state().preventorPage = event.preventerPage;
}

// Lifts the veto, then sends the held request through managePages again. The veto must be cleared
// first, or the request would be held once more.
void AppWithContent::letThePreventedAppEventRelease(PageControllEvent&)
{
    auto& kept = state();
    kept.preventorFunction = {};
    kept.preventorPage.reset();
    // Moved to a local because managePages overwrites and clears the kept event while it works.
    auto held = std::move(kept.preventedEvent);
    // Repeats the step back that managePages undid when it held the request, so the history
    // matches the page about to open.
    if (kept.prventedPageWasLastPage)
        History::lastPage();
    kept.prventedPageWasLastPage = false;
    if (held)
        managePages(held);
}

void AppWithContent::activateStageManager(double debugWidth, double debugHeight)
{
    StageManager::setUp(
        AppContext::current().stage(), { .debugWidth = debugWidth, .debugHeight = debugHeight });
}

void AppWithContent::forgetVeto()
{
    auto& kept = state();
    kept.preventorFunction = {};
    kept.preventorPage.reset();
    kept.preventedEvent.reset();
    kept.prventedPageWasLastPage = false;
}

// Returns true just when App accepted the change; held requests and the developer page give false.
bool AppWithContent::managePages(std::shared_ptr<AppEvent> const& event)
{
    state().preventedEvent = event;
    if (permitionRequiredToChangePage()) {
        // Called through a copy, so the function survives if the receiver lifts the veto while it
        // runs.
        auto receiver = state().preventorFunction;
        receiver(event);
        // The page stays, so a step back already taken in the history is undone. The result is
        // kept for the release to repeat that step.
        state().prventedPageWasLastPage = History::undoLastPageHisotry();
        return false;
    }
    // Reached when no veto holds. This also clears one left by a page that is gone, along with the
    // request just kept.
    forgetVeto();
    // The developer page is a popup over the current page, so neither the current event nor the
    // history changes.
    if (event->myID == AppEvent::developer_static_pageid) {
        showDeveloperPage();
        return false;
    }
    SliderManager::hide();
    bool accepted = App::managePages(event);
    auto const* content = dynamic_cast<AppEventContent const*>(event.get());
    // Refused changes and events marked SkipHistory stay out of the back stack, as do events
    // without content, which have no link to store.
    if (accepted && content && !content->SkipHistory)
        History::pushHistory(content->linkData);
    return accepted;
}

void AppWithContent::showDeveloperPage()
{
    DevicePrefrence::createDownloadLink();
    if (!PopMenu::isAvailable())
        return;
    auto const* language = Contents::lang();
    // The label falls back to a built-in text when there is no language table or it lacks "back".
    auto back = language ? language->t().find("back") : std::nullopt;
    auto page = std::dynamic_pointer_cast<rt::DisplayObject>(ShellArtwork::create(DeveloperPage::className));
    if (!page) {
        rt::trace("AppWithContent: no developer page can be made");
        return;
    }
    std::vector<PopMenuEntry> buttons { std::make_shared<PopButtonData>(
        back.value_or("بازگشت"), PopButtonOptions { .buttonFrame = 0 }) };
    PopMenu1::popUp("", PopMenuTypes::DEFAULT(),
        PopMenuContent("", std::nullopt, std::move(buttons), page, std::nullopt,
            { .resetScroll = false, .justify = false }));
}

void AppWithContent::startApp()
{
    // Announced before playIntro, which starts the app straight away when there is no intro.
    AppContext::current().stage().dispatchEvent(ContentsEvent());
    playIntro();
    auto const& config = *Contents::config();
    if (App::skipAnimations() || config.skipAnimations || !m_activeVersionControll)
        return;
    auto appId = DevicePrefrence::appID();
    // The file is named after the app's URL scheme: a base ending in "versions/" and the scheme
    // "myapp" give "versions/myapp.xml".
    auto url = config.version_controll_url + DescriptorChecks::urlScheme(appId) + ".xml";
    VersionController::controllVersion([] { rt::trace("AppWithContent: this version is current"); },
        [] {
            // Looks the object up when the check ends instead of capturing this, since it may be
            // destroyed by then.
            if (auto* me = state().me)
                me->stopThisVersion();
        },
        url, DevicePrefrence::appVersion());
}

void AppWithContent::updateConfigRects()
{
    auto& config = *Contents::config();
    config.setStageOrgRect(StageManager::stageOldRect());
    config.setStageRect(StageManager::stageRect());
}

// Asks isExpired first, so an override can let an outdated app go on. Otherwise the intro comes
// back, the store page opens, and each later click on the stage tries to open it again.
void AppWithContent::stopThisVersion()
{
    if (!isExpired(VersionController::hintText().value_or(""), VersionController::appStoreURL().value_or("")))
        return;
    resetIntro();
    subscriptions().add(AppContext::current().stage().addEventListener(
        rt::EventType::Click, [this](rt::Event&) { openDownloadLink(); }));
    openDownloadLink();
}

void AppWithContent::openDownloadLink()
{
    // The address is unset until the check finds the app outdated, and may be empty; both cases
    // are just traced.
    auto const& url = VersionController::appStoreURL();
    if (!url || url->empty()) {
        rt::trace("AppWithContent: this version is outdated and the version file names no store page");
        return;
    }
    if (auto opened = AppContext::current().urlOpener().open(*url); !opened)
        rt::trace("AppWithContent: the store page did not open:", opened.error());
}

// Accepts every outdated result; a derived class can use the hint text and store link to decide
// otherwise.
bool AppWithContent::isExpired(std::string const&, std::string const&) { return true; }

}
