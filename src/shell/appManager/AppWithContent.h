#pragma once

#include "src/shell/appManager/App.h"
#include "src/shell/appManager/PageControllEvent.h"

#include "platform/display/Rectangle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

struct AppWithContentSwitches {
    bool supportsMultiLanguage = false;
    bool autoLanguageConvertEnabled = true;
    bool animagePageContents = false;
    bool autoChangeMusics = false;
    bool skipAllAnimations = false;
    bool manageStageManager = false;
    bool loadConfig = false;
    bool addVersionControll = true;
    bool addTheDeveloperPage = false;
    unsigned activateShineEffect = 0;
    bool PlaySounOnBackGroundTo = false;
    bool activateRankSystem = false;
    bool activateURLCaller = false;
};

// The shell with its content: reads the data files, measures the screen, takes the pages'
// content rectangle, keeps the back stack, runs the forced-update check and the descriptor
// self-checks, and holds back page changes a page vetoes. Misconfiguration throws
// std::runtime_error at the end of the constructor.
class AppWithContent : public App {
public:
    explicit AppWithContent(AppWithContentSwitches switches = {});
    ~AppWithContent() override;

    // The content rectangle grown by the screen's extra room.
    static rt::Rectangle contentRect();
    static bool permitionRequiredToChangePage();

protected:
    virtual void URICalled(std::vector<std::string> const& arguments);
    virtual void letThePreventedAppEventRelease(PageControllEvent& event);
    virtual void preventPageChanging(PageControllEvent& event);
    void activateStageManager(double debugWidth = 0, double debugHeight = 0);
    bool managePages(std::shared_ptr<AppEvent> const& event) override;
    virtual void startApp();
    virtual void openDownloadLink();
    virtual bool isExpired(std::string const& hintText, std::string const& storeLink);

private:
    struct State {
        AppWithContent* me = nullptr;
        rt::Rectangle contentRect {};
        PageControllEvent::PermissionReceiver preventorFunction;
        std::weak_ptr<rt::DisplayObject> preventorPage;
        std::shared_ptr<AppEvent> preventedEvent;
        bool prventedPageWasLastPage = false;
    };
    static State& state();
    void updateConfigRects();
    void stopThisVersion();
    void showDeveloperPage();
    void forgetVeto();

    bool m_activeVersionControll = false;
};

}
