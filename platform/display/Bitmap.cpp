/*
 * Holds a shared pixel buffer, which may be null, and reports its size as the content bounds; a
 * new buffer makes the cached bounds stale, while smoothing leaves the size alone.
 */
#include "platform/display/Bitmap.h"

namespace rt {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, bool smoothing)
    : m_bitmapData(std::move(bitmapData))
    , m_smoothing(smoothing)
{
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> bitmapData)
{
    m_bitmapData = std::move(bitmapData);
    contentChanged();
}

void Bitmap::setSmoothing(bool smoothing) { m_smoothing = smoothing; }

Rectangle Bitmap::contentBounds() const
{
    if (!m_bitmapData)
        return {};
    return Rectangle(0, 0, m_bitmapData->width(), m_bitmapData->height());
}

}
