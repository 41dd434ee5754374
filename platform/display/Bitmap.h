#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

#include <memory>

namespace rt {

// Shows a pixel buffer at one unit per pixel. The buffer is shared: it stays alive while any
// bitmap shows it.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, bool smoothing = false);

    std::shared_ptr<BitmapData> const& bitmapData() const { return m_bitmapData; }
    void setBitmapData(std::shared_ptr<BitmapData>);
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool);

    Rectangle contentBounds() const override;

private:
    std::shared_ptr<BitmapData> m_bitmapData;
    bool m_smoothing;
};

}
