#pragma once

#include "platform/core/SubscriptionBag.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"

#include <memory>

namespace rt {
class Bitmap;
}

namespace app {

struct BitmapImageArea {
    // 0: the clip's own drawn width or height.
    double ImageW = 0;
    double ImageH = 0;
    // 0: where the clip stands.
    double ImageX = 0;
    double ImageY = 0;
    // The whole picture inside the area (else the area covered, the overflow cut off).
    bool LoadInThisArea_p = false;
    bool keepImageRatio_p = true;
};

// Shows a bitmap sized to an area above the clip's drawing, each time the clip reaches the
// stage, fading it in; sends "complete" (not bubbling) each time it has shown one.
class BitmapImage : public rt::MovieClip {
public:
    static inline bool acitvateAnimation = true;

    BitmapImage();
    ~BitmapImage() override;

    void setup(std::shared_ptr<rt::BitmapData> Bitmapdata_p, BitmapImageArea area = {});

    double W() const { return m_W; }
    double H() const { return m_H; }
    bool loadInThisArea() const { return m_loadInThisArea; }
    bool keepImageRatio() const { return m_keepImageRatio; }
    // The picture on show: the caller's bitmap or the one sized for the area; null before.
    std::shared_ptr<rt::BitmapData> shownBitmap() const;

private:
    void showImage();
    void removeShown();

    double m_W = 0;
    double m_H = 0;
    bool m_loadInThisArea = false;
    bool m_keepImageRatio = true;
    std::shared_ptr<rt::BitmapData> m_bitmap;
    std::shared_ptr<rt::Bitmap> m_holder;
    rt::SubscriptionBag m_subscriptions;
};

}
