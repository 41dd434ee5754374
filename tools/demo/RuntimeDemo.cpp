/*
 * Draws a demo screen once, in the constructor, and afterwards changes it only when the button is
 * tapped. Everything is added to the stage from back to front: background, header, device facts,
 * button, input caption. The text input is placed separately in screen coordinates through the
 * stage's matrix. The input and the click subscription are kept in members, so both are held for
 * as long as the demo object.
 */
#include "tools/demo/RuntimeDemo.h"

#include "platform/core/EventType.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace {

std::shared_ptr<rt::TextField> label(
    const std::string& text, double x, double y, double size, std::uint32_t color)
{
    auto field = std::make_shared<rt::TextField>();
    rt::TextFormat format;
    format.size = size;
    format.color = color;
    field->setDefaultTextFormat(format);
    field->setAutoSize(rt::TextFieldAutoSize::Left);
    field->setText(text);
    field->setX(x);
    field->setY(y);
    return field;
}

}

RuntimeDemo::RuntimeDemo(rt::Stage& stage, rt::DeviceServices& device)
{
    double width = stage.stageWidth();
    auto background = std::make_shared<rt::Sprite>();
    background->graphics().beginFill(0xF4F1EA);
    background->graphics().drawRect(0, 0, width, stage.stageHeight());
    stage.addChild(background);

    auto header = std::make_shared<rt::Sprite>();
    header->graphics().beginFill(0x1F5C4A);
    header->graphics().drawRect(0, 0, width, 96);
    stage.addChild(header);
    stage.addChild(
        label(device.descriptor().name() + " " + device.descriptor().versionNumber(), 24, 28, 30, 0xFFFFFF));

    const auto& profile = device.profile();
    stage.addChild(label("Profile: " + profile.name(), 24, 130, 20, 0x222222));
    stage.addChild(label("System: " + profile.operatingSystem(), 24, 164, 20, 0x222222));
    stage.addChild(label("Screen: " + std::to_string(profile.screenResolutionX()) + " x "
            + std::to_string(profile.screenResolutionY()) + " at "
            + std::to_string(static_cast<int>(profile.screenDpi())) + " dpi",
        24, 198, 20, 0x222222));

    auto button = std::make_shared<rt::Sprite>();
    // The button keeps its listener and the listener keeps this lambda, so a shared pointer here
    // would form a cycle and the sprite would never be freed.
    auto paintButton = [weak = std::weak_ptr<rt::Sprite>(button), width](std::uint32_t color) {
        if (auto alive = weak.lock()) {
            // Without the clear, each repaint would add another rounded rectangle on top of the
            // earlier ones.
            alive->graphics().clear();
            alive->graphics().beginFill(color);
            alive->graphics().drawRoundRect(24, 260, width - 48, 72, 24, 24);
        }
    };
    paintButton(0xD9822B);
    stage.addChild(button);
    stage.addChild(label("Tap me", width / 2 - 40, 282, 22, 0xFFFFFF));
    // The flag lives inside the listener, hence mutable: the first tap makes it true and paints
    // 0x2B7DD9, the second brings back 0xD9822B.
    m_subscriptions
        += button->addEventListener(rt::EventType::Click, [paintButton, toggled = false](rt::Event&) mutable {
               toggled = !toggled;
               paintButton(toggled ? 0x2B7DD9 : 0xD9822B);
           });

    stage.addChild(label("Type below:", 24, 360, 18, 0x555555));
    m_input = device.textInput().create({});
    // Both corners are mapped so that the view port follows the stage's scale as well as its
    // offset.
    auto topLeft = stage.screenMatrix().transformPoint({ 24, 392 });
    auto bottomRight = stage.screenMatrix().transformPoint({ width - 24, 440 });
    m_input->setViewPort({ topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y });
    // 48 is the field's height in stage units (440 - 392). If it maps to 96 on screen, the font
    // size becomes 18 * 96 / 48 = 36.
    m_input->setFontSize(18 * (bottomRight.y - topLeft.y) / 48);
    m_input->attach();
}
