#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <optional>
#include <string>

namespace app {

// Where and how a picture widget shows its picture. A size of -1 takes the picture's own
// size, 0 the clip's drawn size; a position of 0 (or not a number) leaves that coordinate.
struct ImageArea {
    // The whole picture fits inside the area (else it fills the area and is cropped).
    bool loadInThisArea = false;
    double imageW = 0;
    double imageH = 0;
    double X = 0;
    double Y = 0;
    bool keepRatio = true;
};

// The base picture clip: a tap sends the bubbling "IMAGE_SELECTED" with the address shown.
class Image : public rt::MovieClip {
public:
    Image();

    // The address shown; none when the picture came from bytes or a bitmap.
    std::optional<std::string> const& Url() const { return URL; }

    virtual void setUp(std::optional<std::string> address, ImageArea area = {});

protected:
    std::optional<std::string> URL;

private:
    void selected();

    rt::SubscriptionBag m_imageSubscriptions;
};

}
