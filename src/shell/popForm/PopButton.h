#pragma once

#include "src/shell/popForm/PopButtonData.h"

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Value.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class KeyboardEvent;
}

namespace app {

struct PopButtonSetUp {
    rt::Value id = 0;
    unsigned frame = 1;
    std::shared_ptr<PopButtonData> record {};
    std::optional<std::string> pictureAddress {};
};

// One dialog button: a clip whose frame is its look, with the title `txt_txt` (a field inside
// the clip `txt_txt`), the background `back_mc` and an optional `sound_mc`. Its title is
// shaped and drawn as a picture, and its picture (an image widget inside) loaded, only once
// the button comes near the screen.
class LightImage;

class PopButton : public rt::MovieClip {
public:
    // Stage y below which a button makes its title.
    static constexpr double nearScreenY = 1400;

    PopButton();

    void setUp(std::string text, PopButtonSetUp options = {});
    static void addBackTitleTrigger(std::string title);

    // Whether the title is made (false while the button waits below the screen).
    bool elementsCreated() const { return m_elementsCreated; }
    std::shared_ptr<rt::TextField> const& titleField() const { return m_titleField; }
    std::shared_ptr<LightImage> const& picture() const { return m_picture; }

    rt::Value ID = 0;
    std::string title;
    std::string myTitle;
    std::optional<std::string> buttonImageURL;

private:
    void watchTheStage();
    void onScreenTest();
    bool isNearScreen() const;
    void createElements();
    void backTitleTrigger(rt::KeyboardEvent& event);

    std::shared_ptr<rt::MovieClip> m_sound;
    std::shared_ptr<rt::TextField> m_titleField;
    std::shared_ptr<LightImage> m_picture;
    bool m_elementsCreated = false;
    rt::Subscription m_waitForStage;
    rt::Subscription m_nearScreenCheck;
    rt::Subscription m_keyDown;
    rt::Subscription m_soundTap;
    rt::SubscriptionBag m_subscriptions;
};

}
