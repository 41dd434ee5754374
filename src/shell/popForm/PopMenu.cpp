/*
 * Runs a dialog from opening to a single answer. popUp2 stores content, callback and timer, sets
 * m_show and fills the layout; the EnterFrame listener then moves the playhead forward or back by
 * m_show alone. Button taps, the cancel part, the dimmed area and the back key meet in choose,
 * which closes first and then delivers, while the timer and closeLast go straight to close. The
 * static methods find their dialog through state kept in the AppContext, so one must be
 * constructed before popUp or closeLast is called.
 */
#include "src/shell/popForm/PopMenu.h"

#include "src/host/AppContext.h"
#include "src/persian/TextPutter.h"
#include "src/shell/popForm/PopMenuContenDisplay.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/StageTextLayer.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

    struct Dialogs {
        PopMenu* last = nullptr;
        std::optional<std::string> backButtonName;
        std::vector<std::string> cancelTitles;
        std::optional<PopMenuEvent> cancelAnswer;
    };

    Dialogs& dialogs() { return AppContext::current().facadeState<Dialogs>(); }

    // The first object of that name in the subtree, depth first.
    template <typename T>
    std::shared_ptr<T> findNamed(rt::DisplayObjectContainer const& container, std::string_view name)
    {
        for (auto const& child : container.children()) {
            if (child->name() == name) {
                // A match of the wrong type does not end the search: its own children are still
                // looked at.
                if (auto match = std::dynamic_pointer_cast<T>(child))
                    return match;
            }
            if (auto const* inner = dynamic_cast<rt::DisplayObjectContainer const*>(child.get())) {
                if (auto found = findNamed<T>(*inner, name))
                    return found;
            }
        }
        return nullptr;
    }

    PopMenu& lastDialog()
    {
        auto* last = dialogs().last;
        if (!last)
            throw std::logic_error("No dialog is in the layout.");
        return *last;
    }

}

PopMenu::PopMenu()
    : m_myContent(Obj::findThisClass<PopMenuContenDisplay>(this, { .searchOnGrandChilds = true }))
    , m_cancel(findNamed<rt::InteractiveObject>(*this, "cancel_mc"))
    , m_titleTxt(findNamed<rt::TextField>(*this, "title_txt"))
    , m_dim(findNamed<rt::InteractiveObject>(*this, "main_back_mc"))
    , m_icon(findNamed<rt::MovieClip>(*this, "icon_mc"))
{
    if (!m_myContent)
        throw std::runtime_error("A dialog needs a PopMenuContenDisplay inside it.");
    // The panel is a `backGround_mc` nested in another one. Without the outer one m_panel stays
    // null and fitPanel does nothing.
    if (auto outer = findNamed<rt::DisplayObjectContainer>(*this, "backGround_mc"))
        m_panel = Obj::get<rt::DisplayObject>("backGround_mc", outer.get());
    // 1.
    dialogs().last = this;
    // 2.
    if (m_cancel)
        m_subscriptions.add(
            m_cancel->addEventListener(rt::EventType::Click, [this](rt::Event&) { cancel(); }));
    // 3.
    m_subscriptions.add(addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { animate(); }));
    // 4.
    gotoAndStop(1);
    setVisible(false);
    // 5.
    wrapTitle();
    // 6.
    m_subscriptions.add(
        m_myContent->addEventListener(PopMenuEvent::POP_BUTTON_SELECTED, [this](rt::Event& event) {
            if (auto* answer = dynamic_cast<PopMenuEvent*>(&event))
                choose(*answer);
        }));
    // 7.
    if (m_panel)
        m_panelMinHeight = m_panel->height();
    // 8.
    if (m_dim)
        m_subscriptions.add(
            m_dim->addEventListener(rt::EventType::Click, [this](rt::Event&) { backClicked(); }));
    // 9.
    m_subscriptions.add(
        AppContext::current().stage().addEventListener(rt::EventType::KeyDown, [this](rt::Event& event) {
            if (auto* key = dynamic_cast<rt::KeyboardEvent*>(&event))
                keyDown(*key);
        }));
    // 10.
    if (m_icon)
        m_icon->stop();
    if (m_cancel)
        m_cancel->setVisible(false);
}

PopMenu::~PopMenu()
{
    // A dialog constructed later may have taken over `last`, so it is cleared only while it still
    // points here. The context is tested first because dialogs() needs a current one.
    if (AppContext::exists() && dialogs().last == this)
        dialogs().last = nullptr;
}

void PopMenu::wrapTitle()
{
    if (!m_titleTxt)
        return;
    auto* holder = m_titleTxt->parent();
    m_titleContainer = std::make_shared<rt::MovieClip>();
    m_titleContainer->setName("title_container");
    m_titleContainer->setPosition({ m_titleTxt->x(), m_titleTxt->y() });
    // The container takes over the title's position and its place in the stacking order, so the
    // index must be read while the title is still a child of the holder.
    holder->addChildAt(m_titleContainer, holder->childIndex(*m_titleTxt));
    m_titleTxt->setPosition({ 0, 0 });
    m_titleContainer->addChild(m_titleTxt);
}

void PopMenu::backEnable(std::string title) { dialogs().backButtonName = std::move(title); }

std::optional<std::string> const& PopMenu::backButtonName() { return dialogs().backButtonName; }

void PopMenu::staticCanselEnabled(std::vector<std::string> titles)
{
    dialogs().cancelTitles = std::move(titles);
}

bool PopMenu::isAvailable() { return AppContext::exists() && dialogs().last != nullptr; }

PopMenuDispatcher& PopMenu::lastPopDispatcher() { return lastDialog().popDispatcher(); }

void PopMenu::popUp(
    std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content, double closeAfterMs)
{
    lastDialog().popUp2(title, type, std::move(content), closeAfterMs, {});
}

void PopMenu::closeLast() { lastDialog().close(); }

bool PopMenu::isOpen() { return isAvailable() && lastDialog().isShown(); }

void PopMenu::popUp2(std::string const& title, std::optional<PopMenuTypes> type, PopMenuContent content,
    double closeAfterMs, Callback callback)
{
    // 1, 2.
    m_content = std::move(content);
    m_callback = std::move(callback);
    // A timer left from the previous content would otherwise close this one early.
    m_closeTimer = {};
    // 3. The timer only closes: no answer, no callback.
    if (closeAfterMs != 0)
        m_closeTimer = AppContext::current().loop().setTimeout(closeAfterMs, [this] { close(); });
    // 4, 5.
    PopMenuTypes shownType = type.value_or(PopMenuTypes::DEFAULT());
    // The frame is not reset: a dialog caught while closing turns round from the frame it has
    // reached.
    m_show = true;
    setVisible(true);
    // 6.
    if (m_titleTxt) {
        TextPutter::OnButton(*m_titleTxt, title,
            { .arabic = true, .replaceWithBitmap = true, .useCash = false, .arabicNumber = false });
        if (m_titleTxt->fieldHeight() > maxPanelHeight)
            m_titleTxt->setFieldHeight(maxPanelHeight);
    }
    // 7.
    if (m_icon)
        m_icon->gotoAndStop(static_cast<int>(std::max(1u, shownType.frame)));
    // 8.
    m_myContent->setUp(m_content);
    // 9.
    fitPanel();
    // 10.
    prepareCancel();
}

void PopMenu::fitPanel()
{
    if (!m_panel)
        return;
    // The panel fits what the layout shows, not its whole viewport.
    double wanted = std::min(m_myContent->shownHeight() + 50, maxPanelHeight);
    // The drawn height wins over the cap. With a drawn height of 200, content of 100 leaves the
    // panel at 200, 300 gives 350, and 580 gives 600 rather than 630.
    m_panel->setHeight(std::max(wanted, m_panelMinHeight));
}

void PopMenu::prepareCancel()
{
    if (!m_cancel)
        return;
    m_cancel->setVisible(false);
    auto& shared = dialogs();
    shared.cancelAnswer.reset();
    for (auto const& entry : m_content->buttonList) {
        std::string title = entry.title();
        if (std::find(shared.cancelTitles.begin(), shared.cancelTitles.end(), title)
            == shared.cancelTitles.end())
            continue;
        m_cancel->setVisible(true);
        // If several buttons match, the last one wins, since each match replaces the answer. An
        // entry without a record is identified by its title.
        rt::Value id = entry.record() ? entry.record()->id : rt::Value(title);
        shared.cancelAnswer.emplace(PopMenuEvent::POP_BUTTON_SELECTED, id, std::nullopt, title);
    }
}

void PopMenu::cancel()
{
    if (auto const& answer = dialogs().cancelAnswer) {
        // A copy, because choose runs the callback, which may show new content and so reset the
        // shared answer.
        PopMenuEvent prepared = *answer;
        choose(prepared);
    }
}

void PopMenu::close()
{
    m_show = false;
    // At frame 1 there is nothing to play back; starting from frame 2 lets stepBack run its
    // closing branch and send POP_CLOSED.
    if (currentFrame() == 1)
        gotoAndStop(2);
}

void PopMenu::animate()
{
    if (m_show) {
        // With 10 frames, POP_SHOWS is sent at frame 9, just before the move to 10. Resting at
        // frame 10 meets neither condition, so it is not sent again.
        if (currentFrame() == totalFrames() - 1)
            m_popDispatcher->dispatchEvent(PopMenuEvent(PopMenuEvent::POP_SHOWS));
        if (currentFrame() < totalFrames())
            gotoAndStop(currentFrame() + 1);
        return;
    }
    // With 10 frames a close takes three ticks: 10 to 7, 7 to 4, 4 to 1. Steps at frame 1 do
    // nothing.
    for (int step = 0; step < 3 && !m_show; ++step)
        stepBack();
}

void PopMenu::stepBack()
{
    if (currentFrame() == 2) {
        setVisible(false);
        m_popDispatcher->dispatchEvent(PopMenuEvent(PopMenuEvent::POP_CLOSED));
        m_myContent->setUp();
    }
    if (currentFrame() > 1)
        gotoAndStop(currentFrame() - 1);
}

// An answer that comes while the dialog closes (or is closed) is dropped.
void PopMenu::choose(PopMenuEvent const& answer)
{
    if (!m_show)
        return;
    // 1, 2.
    close();
    // Closing comes before delivery, so a second tap is dropped, and a callback that calls popUp2
    // opens the dialog again without being undone here. The event is copied because the callback
    // takes a mutable one.
    PopMenuEvent delivered(answer.type(), answer.buttonID, answer.field, answer.buttonTitle);
    // 3. The callback stays set until the next popUp.
    if (auto callback = m_callback)
        callback(delivered);
    // 4.
    m_popDispatcher->dispatchEvent(delivered);
}

bool PopMenu::backClicked()
{
    auto const& back = dialogs().backButtonName;
    if (!m_show || !back || !m_content)
        return false;
    for (auto const& entry : m_content->buttonList) {
        rt::Value id = entry.backID();
        // An entry matches by its title or by a text ID equal to the back title. The answer
        // carries the back title either way, and no field values.
        if (entry.title() != *back && !(id.isText() && id.asText() == *back))
            continue;
        choose(PopMenuEvent(PopMenuEvent::POP_BUTTON_SELECTED, id, std::nullopt, *back));
        // Leaves the loop at once: the callback may have replaced m_content, and with it the
        // entries being walked.
        return true;
    }
    return false;
}

bool PopMenu::textInputHasFocus()
{
    auto& context = AppContext::current();
    if (context.device().textInput().focused())
        return true;
    auto* focused = dynamic_cast<rt::TextField*>(context.stage().focus());
    return focused && focused->type() == rt::TextFieldType::Input;
}

void PopMenu::keyDown(rt::KeyboardEvent& event)
{
    // 1. Backspace counts only while nothing takes typing.
    auto code = event.keyCode();
    bool backKey = code == rt::KeyCode::Back || code == rt::KeyCode::PageUp
        || (code == rt::KeyCode::Backspace && !textInputHasFocus());
    if (!backKey || !m_show)
        return;
    // 2. No later listener (the shell's history among them) sees the key.
    event.preventDefault();
    // The key is stopped before a button is looked for, so a shown dialog swallows it even when no
    // button bears the back title.
    event.stopImmediatePropagation();
    // 3.
    backClicked();
}

double PopMenu::getContentWidth() const { return m_myContent->getRectArea().width; }

double PopMenu::getContentHeight() const { return m_myContent->getRectArea().height; }

}
