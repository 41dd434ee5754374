#pragma once

#include "src/shell/popForm/PopMenuContent.h"
#include "src/shell/popForm/PopMenuDispatcher.h"
#include "src/shell/popForm/PopMenuEvent.h"
#include "src/shell/popForm/PopMenuTypes.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class KeyboardEvent;
}

namespace app {

class PopMenuContenDisplay;

// The pop-up dialog: frame 1 is closed, frames 2 to N open it, N is open. It shows one
// PopMenuContent through its layout, closes by playing back three frames a tick, and answers
// the chosen button with one "buttonSelecte": first to the callback of popUp, then on its
// dispatcher. The back key (also backspace while no text input has the focus, and page up) and
// a tap on the dimmed area choose the button that bears the back title.
class PopMenu : public rt::MovieClip {
public:
    using Callback = std::function<void(PopMenuEvent&)>;
    static constexpr double maxPanelHeight = 600;

    // Throws std::runtime_error without a PopMenuContenDisplay inside.
    PopMenu();
    ~PopMenu() override;

    // The back title of every dialog.
    static void backEnable(std::string title);
    static std::optional<std::string> const& backButtonName();
    static void staticCanselEnabled(std::vector<std::string> titles);
    static bool isAvailable();
    // These act on the dialog constructed last.
    static PopMenuDispatcher& lastPopDispatcher();
    static void popUp(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
        double closeAfterMs = 0);
    static void closeLast();
    static bool isOpen();

    // Replaces what the dialog shows, its callback (the earlier one is dropped uncalled) and
    // its close timer; a timer other than 0 closes without an answer.
    void popUp2(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
        double closeAfterMs, Callback callback);
    // Starts closing, without an answer; a closed dialog still sends "popClosed".
    void close();
    // Chooses the button that bears the back title; whether one was chosen.
    bool backClicked();

    bool isShown() const { return m_show; }
    double getContentWidth() const;
    double getContentHeight() const;
    PopMenuDispatcher& popDispatcher() const { return *m_popDispatcher; }
    PopMenuContenDisplay& layout() const { return *m_myContent; }
    std::optional<PopMenuContent> const& shownContent() const { return m_content; }
    std::shared_ptr<rt::MovieClip> const& titleContainer() const { return m_titleContainer; }

protected:
    std::shared_ptr<rt::MovieClip> m_titleContainer;

private:
    void wrapTitle();
    void animate();
    void stepBack();
    void choose(PopMenuEvent const& answer);
    void keyDown(rt::KeyboardEvent& event);
    static bool textInputHasFocus();
    void prepareCancel();
    void cancel();
    void fitPanel();

    std::shared_ptr<PopMenuContenDisplay> m_myContent;
    std::shared_ptr<PopMenuDispatcher> m_popDispatcher = std::make_shared<PopMenuDispatcher>();
    std::shared_ptr<rt::InteractiveObject> m_cancel;
    std::shared_ptr<rt::TextField> m_titleTxt;
    std::shared_ptr<rt::DisplayObject> m_panel;
    std::shared_ptr<rt::InteractiveObject> m_dim;
    std::shared_ptr<rt::MovieClip> m_icon;
    double m_panelMinHeight = 0;
    bool m_show = false;
    std::optional<PopMenuContent> m_content;
    Callback m_callback;
    rt::Subscription m_closeTimer;
    rt::SubscriptionBag m_subscriptions;
};

}
