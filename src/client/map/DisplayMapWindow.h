#pragma once

#include "src/client/map/ButtonStyle.h"
#include "src/client/map/FullScreen.h"
#include "src/client/map/MapTypeId.h"

#include "platform/display/Rectangle.h"

#include <optional>
#include <string>

namespace app {

// The options of one map view; each screen fills a new one per map.
class DisplayMapWindow {
public:
    // The map kinds (the field of the same name below holds the chosen one).
    static MapTypeId const& mapTypeIds();
    static FullScreen const& fullScreen();

    std::optional<rt::Rectangle> area;
    // Without it the map has no full-screen mode.
    std::optional<rt::Rectangle> fullScreenArea;
    // The rectangle in force; the map view sets it.
    std::optional<rt::Rectangle> viewPort;
    bool sendButton = true;
    ButtonStyle sendButtonLocation { "Send Loaction", { 10, 80, 97, 30 } };
    bool marker = false;
    bool outLabel = false;
    bool panTo = false;
    bool scrollwheel = false;
    bool showAllMarker = false;
    bool markerAndPanTo = false;
    bool sendMarkerSelected = false;
    int backToMarker = -1;
    int zoomOnSelectMarker = -1;
    int defaultZoom = 4;
    std::string mapTypeId = "MAP";
    std::string fullscreen = "RESTORE";
    ButtonStyle fullScreenButtonStyle { "FullScreen", { 10, 120, 70, 30 } };
    ButtonStyle restoreFullScreenButtonStyle { "Restore", { 10, 120, 50, 30 } };
};

}
