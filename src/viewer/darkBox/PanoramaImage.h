#pragma once

#include "src/viewer/darkBox/PictureImage.h"

#include "platform/core/SubscriptionBag.h"

namespace app {

// A wide picture at the area's height that the finger drags sideways, between its right edge
// on the area's right edge and its left edge on the area's left edge.
class PanoramaImage : public PictureImage {
public:
    std::shared_ptr<rt::Sprite> const& draggable() const { return m_draggable; }

protected:
    void makeContainer() override;
    void placePicture(std::shared_ptr<rt::BitmapData> const& picture) override;

private:
    void drag();

    std::shared_ptr<rt::Sprite> m_draggable;
    double m_pressX = 0;
    double m_startX = 0;
    bool m_dragging = false;
    rt::SubscriptionBag m_dragListeners;
};

}
