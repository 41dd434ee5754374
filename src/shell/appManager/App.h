#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/appManager/Intro.h"
#include "src/shell/appManager/MainAnim.h"
#include "src/shell/appManager/MenuEvent.h"
#include "src/shell/appManager/MenuManager.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/appManager/Shiner.h"
#include "src/shell/appManager/TitleEvent.h"
#include "src/shell/appManager/TitleManager.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MovieClip.h"

#include <memory>
#include <string>

namespace app {

struct AppSwitches {
    bool autoPlayThePageMusics = false;
    bool skipAllAnimations = false;
    unsigned activateShineEffect = 0;
    bool PlaySounOnBackGroundTo = false;
};

// The shell base of the main clip: finds the page, title and intro clips and the main
// animation in the layout, starts the app when the intro has played, takes every page-change
// request that bubbles up to it, and goes back on the hardware back key.
class App : public rt::MovieClip {
public:
    explicit App(AppSwitches switches = {});
    ~App() override;

    static std::shared_ptr<AppEvent> currentAppEvent();
    static bool skipAnimations();
    static void setSkipAnimations(bool skip);
    static bool haveShiner();
    static std::shared_ptr<rt::DisplayObject> currentMenu();
    static bool isInHome();
    // Builds the current page again.
    static void refresh();

    bool appIsReady() const { return m_appIsReady; }
    void stopIntro();
    void resetIntro();
    void playIntro();
    void skipIntro();
    virtual void setPageId(std::string const&) { }

    std::shared_ptr<PageManager> const& pageManagerObject() const { return m_pageManagerObject; }
    std::shared_ptr<MenuManager> const& menuManagerObject() const { return m_menuManagerObject; }
    // The touch-shine layer, only with the shine on.
    std::shared_ptr<Shiner> const& shineAreaMC() const { return m_shineAreaMC; }
    std::shared_ptr<TitleManager> const& titleManager() const { return m_titleManager; }
    std::shared_ptr<MainAnim> const& mainAnim() const { return m_mainAnim; }
    std::shared_ptr<Intro> const& introMC() const { return m_introMC; }

protected:
    virtual void removeCurrentMenu(MenuEvent& event);
    virtual void setTheCurrentMenu(MenuEvent& event);
    virtual void changeTheTitle(TitleEvent& event);
    virtual void controllBackButton(rt::KeyboardEvent& event);
    virtual void intoIsOver();
    virtual void appIsStarts();
    // Whether the change was accepted.
    virtual bool managePages(std::shared_ptr<AppEvent> const& event);
    virtual void hopePageOppened(bool) { }
    virtual void changePage();
    virtual void backToHomePage();
    virtual void showExternalPages();

    rt::SubscriptionBag& subscriptions() { return m_subscriptions; }

private:
    struct State {
        App* me = nullptr;
        std::shared_ptr<AppEvent> currentAppEvent;
        bool skipAnimations = false;
        bool haveShiner = false;
        bool autoPlayThePageMusics = false;
        std::weak_ptr<rt::DisplayObject> currentMenu;
        bool isInHome = true;
    };
    static State& state();
    void manageAllAnimatedPaged(std::shared_ptr<AppEvent> const& event);
    void rewindIntro();

    std::shared_ptr<PageManager> m_pageManagerObject;
    std::shared_ptr<MenuManager> m_menuManagerObject;
    std::shared_ptr<Shiner> m_shineAreaMC;
    // The object that sent the page-change request being handled.
    std::weak_ptr<rt::DisplayObject> m_requestTarget;
    std::shared_ptr<TitleManager> m_titleManager;
    std::shared_ptr<Intro> m_introMC;
    std::shared_ptr<MainAnim> m_mainAnim;
    bool m_playSounOnBackGroundTo = false;
    bool m_appIsReady = false;
    rt::Subscription m_introRewind;
    rt::SubscriptionBag m_subscriptions;
};

// The event as a shared object: itself when it is shared, else its copy.
std::shared_ptr<AppEvent> keepEvent(AppEvent& event);

}
