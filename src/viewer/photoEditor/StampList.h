#pragma once

#include "src/viewer/photoEditor/EditorDefault.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace rt {
class TransformGestureEvent;
}

namespace app {

class ScrollKivra;
class StampButton;
class StampItem;

// The stamp tool: a strip of stamp pictures; a tap puts one on the photo, a finger drags it,
// two fingers move, turn and scale it about the point they hold, and a drop on the remove
// target takes it away. Save flattens the stamps into the photo; the saved picture covers
// every stamp, white where the photo does not reach.
class StampList : public EditorDefault {
public:
    static constexpr double buttonGap = 10;

    StampList();

    static void setStampFile(std::vector<std::filesystem::path> files);
    static std::vector<std::filesystem::path> const& stampFile();

    bool saveAndClose() override;

    void addStamp(std::filesystem::path const& file);
    rt::Sprite& stampInnerContainer() const { return *m_stampInnerContainer; }
    rt::MovieClip const& board() const { return *m_board; }
    rt::MovieClip const* removeTarget() const { return m_remove.get(); }
    std::vector<std::shared_ptr<StampButton>> const& buttons() const { return m_buttons; }
    StampItem* onTouchItem() const { return m_onTouchItem.get(); }

private:
    void makeButtons();
    void placeStrip();
    void showPhoto();
    void listenOnStage();
    void press(rt::Event& event);
    void pointerMoved();
    void release();
    void endDrags();
    void gesture(rt::TransformGestureEvent& event);
    bool pointerOverRemove() const;

    std::shared_ptr<rt::MovieClip> m_strip;
    std::shared_ptr<rt::MovieClip> m_board;
    std::shared_ptr<rt::MovieClip> m_remove;
    std::shared_ptr<rt::Sprite> m_stampInnerContainer = std::make_shared<rt::Sprite>();
    std::shared_ptr<rt::Bitmap> m_photo;
    std::vector<std::shared_ptr<StampButton>> m_buttons;
    std::shared_ptr<StampItem> m_onTouchItem;
    std::shared_ptr<ScrollKivra> m_stripScroller;
    rt::SubscriptionBag m_onStage;
    rt::SubscriptionBag m_subscriptions;
};

}
