#pragma once

namespace rt {

// A rectangle in screen (window) pixels, where native overlays are placed.
struct ScreenRect {
    double x { 0 };
    double y { 0 };
    double width { 0 };
    double height { 0 };

    bool operator==(ScreenRect const&) const = default;
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    bool contains(double px, double py) const
    {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

}
