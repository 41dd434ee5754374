/*
 * Turns a framed clip into a dialog button whose title and picture are made late. setUp chooses
 * the look, finds the parts on that frame and empties the title field; the button then waits for
 * the stage, and after that for a position near the screen, before createElements fills the parts.
 * A list of back titles, shared through the app context, lets the back key press a button by its
 * title. That list has to be filled before a button reaches the stage, because the key listener is
 * added at that moment or not at all.
 */
#include "src/shell/popForm/PopButton.h"

#include "src/host/AppContext.h"
#include "src/persian/TextPutter.h"
#include "src/shell/appManager/LightImage.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

    // Kept as state of the app context, so every button reads the same list.
    struct BackTitles {
        std::vector<std::string> titles;
    };

    BackTitles& backTitles() { return AppContext::current().facadeState<BackTitles>(); }

    constexpr std::uint32_t spaceKey = 32;
    // The space key also triggers, for debugging on the desktop.
    constexpr bool spaceTriggers = true;

}

PopButton::PopButton()
    : m_sound(Obj::get<rt::MovieClip>("sound_mc", this))
{
    // 1.
    stop();
    setButtonMode(true);
    // With children out of mouse handling, a tap on the title or picture arrives with the button
    // itself as target.
    setMouseChildren(false);
    // 3. Only while back titles are set (none in this app): a long list then adds no listener.
    m_subscriptions.add(addEventListener(rt::EventType::AddedToStage, [this](rt::Event& event) {
        // The title's bubbling notice for the language switcher comes by here too.
        if (event.target() != this || !stage() || backTitles().titles.empty())
            return;
        m_keyDown = stage()->addEventListener(rt::EventType::KeyDown, [this](rt::Event& event) {
            if (auto* key = dynamic_cast<rt::KeyboardEvent*>(&event))
                backTitleTrigger(*key);
        });
    }));
    // The stage outlives the button, so the key listener must go when the button leaves, or a
    // removed button would still answer the back key.
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) {
        m_keyDown = {};
        m_nearScreenCheck = {};
    }));
}

void PopButton::addBackTitleTrigger(std::string title) { backTitles().titles.push_back(std::move(title)); }

// A record, when given, overrides the text, frame and id passed beside it; a record without a
// title gives an empty one. The frame is switched before the picture and title are looked up, so
// the parts found belong to the frame on show.
void PopButton::setUp(std::string text, PopButtonSetUp options)
{
    // 1.
    if (auto const& record = options.record) {
        options.frame = record->buttonFrame;
        options.id = record->id;
        text = record->title.value_or("");
        setMouseEnabled(record->selectable);
    }
    // 2.
    gotoAndStop(static_cast<int>(std::max(1u, options.frame)));
    // 3. The empty text counts as an address.
    buttonImageURL = options.pictureAddress;
    m_picture
        = buttonImageURL ? Obj::findThisClass<LightImage>(this, { .searchOnGrandChilds = true }) : nullptr;
    // 4.
    m_titleField = nullptr;
    if (auto titleClip = Obj::get<rt::MovieClip>("txt_txt", this)) {
        m_titleField = Obj::get<rt::TextField>("txt_txt", titleClip.get());
        if (m_titleField)
            m_titleField->dispatchEvent(rt::Event(rt::EventType::AddedToStage, { .bubbles = true }));
    }
    // 5.
    ID = options.id;
    title = text;
    myTitle = text;
    // Blanks the text drawn in the artwork, which would otherwise show until createElements writes
    // the real title.
    if (m_titleField)
        m_titleField->setText("");
    // 6.
    m_elementsCreated = false;
    // With neither a title nor a picture address there is nothing to make later, so
    // elementsCreated() stays false.
    if (!myTitle.empty() || buttonImageURL)
        watchTheStage();
    // 7.
    if (m_sound)
        m_soundTap = addEventListener(rt::EventType::Click, [this](rt::Event&) { m_sound->gotoAndPlay(1); });
}

// The test needs a stage position, so a button set up before it is added waits for its own
// AddedToStage and ignores those bubbling up from children.
void PopButton::watchTheStage()
{
    if (stage()) {
        onScreenTest();
        return;
    }
    m_waitForStage = addEventListener(rt::EventType::AddedToStage, [this](rt::Event& event) {
        if (event.target() != this || !stage())
            return;
        onScreenTest();
    });
}

// Compares the top alone: y 1399 is near and 1400 is not, while a button scrolled above the screen
// still counts as near.
bool PopButton::isNearScreen() const { return localToGlobal({ 0, 0 }).y < nearScreenY; }

void PopButton::onScreenTest()
{
    if (isNearScreen()) {
        createElements();
        return;
    }
    // Until then it is far below every screen: nothing to draw.
    setVisible(false);
    // Polled on each frame, since a scrolling parent moves the button without calling anything
    // here. The subscription is dropped as the handler's last step, once the elements exist.
    m_nearScreenCheck = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) {
        if (!isNearScreen())
            return;
        createElements();
        m_nearScreenCheck = {};
    });
}

void PopButton::createElements()
{
    m_elementsCreated = true;
    setVisible(true);
    if (m_picture)
        m_picture->setUp(buttonImageURL, { .loadInThisArea = true });
    if (!m_titleField || myTitle.empty())
        return;
    if (m_titleField->isMultiline())
        TextPutter::onTextArea(
            *m_titleField, myTitle, { .arabic = true, .replaceWithBitmap = true, .useCash = false });
    else
        TextPutter::OnButton(
            *m_titleField, myTitle, { .arabic = true, .replaceWithBitmap = true, .useCash = false });
}

// Matches the plain title exactly, not the shaped text on show. A hit plays a whole tap at the
// button's origin, so ordinary mouse listeners run, and then cancels the key's default action.
void PopButton::backTitleTrigger(rt::KeyboardEvent& event)
{
    auto const& titles = backTitles().titles;
    bool triggerKey = event.keyCode() == rt::KeyCode::Back || (spaceTriggers && event.keyCode() == spaceKey);
    if (!triggerKey || !Obj::getVisible(this)
        || std::find(titles.begin(), titles.end(), title) == titles.end())
        return;
    rt::Point here = localToGlobal({ 0, 0 });
    for (auto const* type : { rt::EventType::Click, rt::EventType::MouseDown, rt::EventType::MouseUp })
        dispatchEvent(rt::MouseEvent(type, { .stage = here }));
    event.preventDefault();
}

}
