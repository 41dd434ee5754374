#pragma once

#include "src/shell/stageManager/StageItem.h"
#include "src/shell/stageManager/StageManagerEvent.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Stage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class StageEventDispatcher : public rt::EventDispatcher { };

struct StageSetUpOptions {
    double debugWidth = 0;
    double debugHeight = 0;
    bool followRotation = false;
    bool resolutionControl = false;
    std::weak_ptr<rt::DisplayObject> root {};
};

struct StagePin {
    int x = 0;
    int y = 0;
    bool resizeX = false;
    bool resizeY = false;
};

// Screen geometry: the logical stage (the screen in design units), the extra room over the
// design and the visible area, and clips of given instance names pinned to the screen edges.
class StageManager {
public:
    StageManager() = delete;

    // Throws std::runtime_error when resolution control is asked for.
    static void setUp(rt::Stage& stage, StageSetUpOptions options = {});
    static bool isSetUp();

    static rt::Rectangle stageRect();
    static rt::Rectangle stageVisibleArea();
    static rt::Rectangle stageOldRect();
    static rt::Rectangle stageDelta();

    // Pins every clip of that name now on the stage (unless locked) and later added.
    static void add(std::string name, StagePin pin = {});
    static void lock();
    static void unLock();
    static void deactiveRotationListening();
    static StageEventDispatcher& eventDispatcher();
    static std::vector<std::shared_ptr<StageItem>> const& items();

private:
    struct State {
        rt::Stage* stage = nullptr;
        std::weak_ptr<rt::DisplayObject> root;
        double designWidth = 0;
        double designHeight = 0;
        double debugWidth = 0;
        double debugHeight = 0;
        double logicalWidth = 0;
        double logicalHeight = 0;
        std::optional<rt::Size> lastFullScreen;
        bool fullScreenUntrusted = false;
        bool locked = false;
        std::vector<StageOption> options;
        std::vector<std::shared_ptr<StageItem>> items;
        std::shared_ptr<StageEventDispatcher> dispatcher = std::make_shared<StageEventDispatcher>();
        rt::Subscription rotation;
        rt::SubscriptionBag subscriptions;
    };
    static State& state();
    static void controllStageSize(bool forced);
    static void scan();
    static void scanFrom(rt::DisplayObject& object);
    static void offer(rt::DisplayObject& object);
    static void placeAll();
    static void dispatch(std::string_view type, rt::Rectangle area);
};

}
