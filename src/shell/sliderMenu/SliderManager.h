#pragma once

#include "platform/display/MovieClip.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

struct SliderMenuOptions {
    std::string_view edge = "leftMenu";
    bool manageFrames = true;
    // Slide the app's root aside rather than the menu clips alone.
    bool moveStage = true;
};

struct SliderLock {
    bool closeFirst = true;
};

// Menus that slide in from the four screen edges: dragged out from a 35-unit zone at an edge,
// or opened and closed from code. A frame tick eases the root (or the menus) half the
// remaining way to where the current edge wants it.
class SliderManager {
public:
    SliderManager() = delete;

    static constexpr std::string_view LEFT_MENU = "leftMenu";
    static constexpr std::string_view RIGHT_MENU = "rightMenu";
    static constexpr std::string_view TOP_MENU = "topMenu";
    static constexpr std::string_view BOTTOM_MENU = "bottomMenu";
    static constexpr double grabZone = 35;

    // Registers the menu for its edge. The first call takes the clip's root and stage, which
    // the clip must be on, and starts listening to presses, releases and frame ticks.
    static void setMenu(
        std::shared_ptr<rt::MovieClip> const& menu, double slideDistance, SliderMenuOptions options = {});
    // With no edge, the first registered of left, right, top, bottom.
    static void openMenu(std::string_view edge = {});
    // Closes every menu; at once lands everything on its place within the call.
    static void hide(bool atOnce = false);
    static bool isOpen();
    static std::string const& currentEdge();
    static void switchMenu(std::string_view edge = LEFT_MENU);
    static void lock(SliderLock options = {});
    static void unLock();
    // Keeps the object where it is on the screen while the root slides.
    static void doNotActOnThisObject(std::shared_ptr<rt::DisplayObject> const& object);
    static bool moveStage();
};

}
