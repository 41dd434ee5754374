/*
 * Lets Cairo work directly on a BitmapData's memory without a copy, so the bitmap must outlive the
 * surface.
 */
#include "platform/render/BitmapSurface.h"

namespace rt {

static cairo_surface_t* surfaceOver(BitmapData const& bitmap)
{
    auto* pixels = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(bitmap.data()));
    return cairo_image_surface_create_for_data(pixels,
        bitmap.isTransparent() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, bitmap.width(), bitmap.height(),
        bitmap.stride());
}

BitmapSurface::BitmapSurface(BitmapData& target, Use use)
    : m_target(use == Use::Draw ? &target : nullptr)
    , m_surface(surfaceOver(target))
{
}

BitmapSurface::BitmapSurface(BitmapData const& source)
    : m_surface(surfaceOver(source))
{
}

BitmapSurface::~BitmapSurface()
{
    // Flushing comes before touch(), so pending drawing has reached the memory when the bitmap is
    // marked changed.
    cairo_surface_flush(m_surface);
    cairo_surface_destroy(m_surface);
    if (m_target)
        m_target->touch();
}

}
