/*
 * Measures the screen, converts it to design units and moves pinned clips by the room gained or
 * lost. setUp() takes the stage's current size as the design, and controllStageSize() derives the
 * logical size from it, then has placeAll() pose the items. Clips become items through offer(),
 * reached either by a scan of the whole tree or by the stage's Added event. All state hangs on the
 * current app context.
 */
#include "src/shell/stageManager/StageManager.h"

#include "src/host/AppContext.h"
#include "src/toolkit/DevicePrefrence.h"

#include "platform/core/EventType.h"
#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

#include <algorithm>
#include <stdexcept>

namespace app {

StageManager::State& StageManager::state() { return AppContext::current().facadeState<State>(); }

// Starts afresh: earlier rules and items are dropped, so add() has to come after this call. The
// lock, the fullScreenUntrusted flag and the dispatcher carry over.
void StageManager::setUp(rt::Stage& stage, StageSetUpOptions options)
{
    if (options.resolutionControl)
        throw std::runtime_error("activateResolutionControll is not working yet.");
    auto& kept = state();
    kept.subscriptions.clear();
    kept.rotation = {};
    kept.stage = &stage;
    kept.root = options.root;
    kept.options.clear();
    kept.items.clear();
    kept.debugWidth = options.debugWidth;
    kept.debugHeight = options.debugHeight;
    kept.designWidth = stage.stageWidth();
    kept.designHeight = stage.stageHeight();
    kept.lastFullScreen.reset();
    // Runs each frame but costs little, since an unchanged screen size returns early.
    if (options.followRotation)
        kept.rotation
            = stage.addEventListener(rt::EventType::EnterFrame, [](rt::Event&) { controllStageSize(false); });
    controllStageSize(true);
    kept.subscriptions.add(stage.addEventListener(rt::EventType::Added,
        [](rt::Event& event) {
            auto* added = dynamic_cast<rt::MovieClip*>(event.target());
            if (!added || state().locked)
                return;
            offer(*added);
            placeAll();
        },
        { .priority = 1 }));
    // Measures a second time once the current call has finished. Forcing alone does not get past
    // the unchanged-size check, so the remembered size is cleared first.
    kept.subscriptions.add(stage.loop().setTimeout(0, [] {
        state().lastFullScreen.reset();
        controllStageSize(true);
    }));
}

bool StageManager::isSetUp() { return AppContext::exists() && state().stage; }

rt::Rectangle StageManager::stageRect() { return { 0, 0, state().logicalWidth, state().logicalHeight }; }

// In design coordinates, with the design centred: a design 1000 wide on a logical stage of 1200
// gives x -100 and width 1200.
rt::Rectangle StageManager::stageVisibleArea()
{
    auto delta = stageDelta();
    return { -delta.width / 2, -delta.height / 2, state().logicalWidth, state().logicalHeight };
}

rt::Rectangle StageManager::stageOldRect() { return { 0, 0, state().designWidth, state().designHeight }; }

rt::Rectangle StageManager::stageDelta()
{
    auto const& kept = state();
    return { 0, 0, kept.logicalWidth - kept.designWidth, kept.logicalHeight - kept.designHeight };
}

void StageManager::add(std::string name, StagePin pin)
{
    // The rule is kept even while locked; unLock() scans for the clips it missed.
    state().options.push_back({ .name = std::move(name),
        .XPose = pin.x,
        .YPose = pin.y,
        .resizeX = pin.resizeX,
        .resizeY = pin.resizeY });
    if (state().locked)
        return;
    scan();
    placeAll();
}

void StageManager::lock() { state().locked = true; }

void StageManager::unLock()
{
    state().locked = false;
    scan();
    placeAll();
}

void StageManager::deactiveRotationListening() { state().rotation = {}; }

StageEventDispatcher& StageManager::eventDispatcher() { return *state().dispatcher; }

// Drops items whose clip has left before returning the live list, so a later call can invalidate
// iterators into it.
std::vector<std::shared_ptr<StageItem>> const& StageManager::items()
{
    std::erase_if(state().items, [](auto const& item) { return item->hasLeft(); });
    return state().items;
}

void StageManager::controllStageSize(bool forced)
{
    auto& kept = state();
    if (!kept.stage)
        return;
    auto& stage = *kept.stage;
    auto fullScreen = stage.screenSize();
    if (kept.lastFullScreen == fullScreen)
        return;
    // Sent before anything is recalculated, so listeners receive the old visible area.
    dispatch(StageManagerEvent::STAGE_RESIZING, stageVisibleArea());
    kept.lastFullScreen = fullScreen;
    rt::Size screen = fullScreen;
    // The stage is measured under NoScale and its own mode is put back afterwards. Once a forced
    // measurement disagrees with the reported screen size, the flag makes all later ones measure
    // the stage as well.
    if (!DevicePrefrence::isFullScreen() || forced || kept.fullScreenUntrusted) {
        auto mode = stage.scaleMode();
        stage.setScaleMode(rt::StageScaleMode::NoScale);
        screen = { stage.stageWidth(), stage.stageHeight() };
        stage.setScaleMode(mode);
        if (forced && screen != fullScreen) {
            rt::trace("StageManager: the full-screen size", fullScreen.width, fullScreen.height,
                "differs from the stage's", screen.width, screen.height);
            kept.fullScreenUntrusted = true;
        }
    }
    if (kept.debugWidth != 0 && kept.debugHeight != 0)
        screen = { kept.debugWidth, kept.debugHeight };
    // The smaller ratio lets the whole design fit. A 1000 × 500 design on a 2400 × 1000 screen
    // gives min(2.4, 2) = 2, hence a logical stage of 1200 × 500 with 200 units of extra width.
    double scale = std::min(screen.width / kept.designWidth, screen.height / kept.designHeight);
    kept.logicalWidth = rt::roundHalfUp(screen.width / scale);
    kept.logicalHeight = rt::roundHalfUp(screen.height / scale);
    placeAll();
    dispatch(StageManagerEvent::STAGE_RESIZED, stageVisibleArea());
}

void StageManager::scan()
{
    if (auto* stage = state().stage)
        scanFrom(*stage);
}

void StageManager::scanFrom(rt::DisplayObject& object)
{
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&object);
    if (!container)
        return;
    offer(*container);
    // The copy owns the children, so the walk stays valid if the container's list changes
    // meanwhile.
    std::vector<std::shared_ptr<rt::DisplayObject>> children(
        container->children().begin(), container->children().end());
    for (auto const& child : children)
        scanFrom(*child);
}

void StageManager::offer(rt::DisplayObject& object)
{
    auto const& name = object.name();
    // Skips unnamed clips, names such as instance12, and clips already pinned, so repeated scans
    // add no second item. The check runs once before the loop, so several rules with the same name
    // each make an item.
    if (name.empty() || name.starts_with("insta") || !StageItem::isNew(object))
        return;
    auto shared = object.shared_from_this();
    auto display = std::dynamic_pointer_cast<rt::DisplayObject>(shared);
    for (auto const& option : state().options) {
        if (option.name == name)
            state().items.push_back(std::make_shared<StageItem>(display, option));
    }
}

void StageManager::placeAll()
{
    auto delta = stageDelta();
    auto const& kept = state();
    // A design size of zero yields ratio 1 instead of a division by zero.
    double widthRatio = kept.designWidth ? kept.logicalWidth / kept.designWidth : 1;
    double heightRatio = kept.designHeight ? kept.logicalHeight / kept.designHeight : 1;
    // A copy, so posing a clip cannot disturb the loop if the item list changes.
    auto pinned = items();
    for (auto const& item : pinned)
        item->resetPose(delta.width, delta.height, widthRatio, heightRatio);
}

void StageManager::dispatch(std::string_view type, rt::Rectangle area)
{
    auto dispatcher = state().dispatcher;
    dispatcher->dispatchEvent(StageManagerEvent(type, area));
}

}
