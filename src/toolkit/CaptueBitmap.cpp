/*
 * Draws display objects into bitmaps that are shown at 1 / resolution, so they keep their layout
 * size while holding more or fewer pixels. The strip functions work as a pair on the area's
 * parent: captureBigTextFields first calls deleteCapturedBigText, which removes old strips and
 * shows the area again, then draws the parent piece by piece and hides the area. Strips are
 * recognised later by type, area and name together. The three capture functions each return a
 * single bitmap and leave adding it to a parent to the caller.
 */
#include "src/toolkit/CaptueBitmap.h"

#include "src/toolkit/Obj.h"
#include "src/toolkit/support/Drawing.h"

#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

    std::shared_ptr<rt::BitmapData> canvas(double width, double height, rt::BitmapData::Options options)
    {
        auto created = rt::BitmapData::create(width, height, options);
        return created ? created.value() : nullptr;
    }

    // Scaling by 1 / resolution undoes the enlargement of the drawing: 200 pixels made at
    // resolution 2 show as 100 units.
    std::shared_ptr<rt::Bitmap> shown(std::shared_ptr<rt::BitmapData> pixels, double resolution)
    {
        auto bitmap = std::make_shared<rt::Bitmap>(std::move(pixels), true);
        bitmap->setScaleX(1 / resolution);
        bitmap->setScaleY(1 / resolution);
        return bitmap;
    }

    // A strip remembers the area it was made of, so that the strips of "title_txt" and those
    // of "title_txt2" stay apart even where their numbered names coincide.
    class Strip final : public rt::Bitmap {
    public:
        Strip(std::shared_ptr<rt::BitmapData> pixels, rt::DisplayObject const& area)
            : rt::Bitmap(std::move(pixels), true)
            , m_area(&area)
        {
        }

        bool isOf(rt::DisplayObject const& area) const { return m_area == &area; }

    private:
        // Compared, never followed.
        rt::DisplayObject const* m_area;
    };

    bool isStripOf(rt::DisplayObject const& child, rt::DisplayObject const& area)
    {
        auto const* strip = dynamic_cast<Strip const*>(&child);
        if (!strip || !strip->isOf(area))
            return false;
        // The area's present name is used, so an area renamed after its capture no longer matches
        // its strips.
        std::string own = std::string(CaptueBitmap::stripPrefix) + area.name();
        std::string_view name = child.name();
        // At least one digit must follow the name. The size test is needed because all_of is true
        // for an empty rest.
        return name.starts_with(own) && name.size() > own.size()
            && std::ranges::all_of(name.substr(own.size()), [](char c) { return c >= '0' && c <= '9'; });
    }

    // The shift from the top-left of the target's bounds to its origin, in stage units.
    rt::Point originInBounds(rt::DisplayObject const& target)
    {
        auto const& root = target.root();
        rt::Rectangle bounds = target.bounds(&root);
        rt::Point origin = target.localToGlobal({ 0, 0 });
        // Both points are in the root's space, so the target's place on the stage cancels out: an
        // origin at (100, 50) with bounds from (90, 45) gives (10, 5).
        return { origin.x - bounds.x, origin.y - bounds.y };
    }

}

std::string CaptueBitmap::stripName(std::string_view areaName, int number)
{
    return std::string(stripPrefix) + std::string(areaName) + std::to_string(number);
}

std::shared_ptr<rt::Bitmap> CaptueBitmap::captureBigTextFields(rt::DisplayObject& area, double resolution)
{
    // Without a parent there is nothing to draw or to hold the strips, so the area is left as it
    // is.
    auto* container = area.parent();
    if (!container)
        return nullptr;
    // 1. The container's mask would clip the capture.
    auto mask = container->mask();
    container->setMask(nullptr);
    // 2. Earlier strips go first.
    deleteCapturedBigText(area);
    // 3. The area's place and the largest strip in layout units.
    double x = area.x();
    double y = area.y();
    double width = area.width();
    double height = area.height();
    // The limit counts bitmap pixels, so it shrinks in layout units as the resolution grows: 2000
    // at resolution 2. An area 9000 high then takes five strips, against three at resolution 1.
    double largest = largestStripPixels / resolution;
    // 4. One strip per part of the area, top down.
    std::shared_ptr<Strip> last;
    double covered = 0;
    for (int number = 1; covered < height; ++number) {
        double stripHeight = std::ceil(std::min(height - covered, largest));
        auto pixels
            = canvas(width * resolution, stripHeight * resolution, { .transparent = true, .fillColor = 0 });
        if (!pixels)
            break;
        // The parent is drawn, not the area, so the matrix must move the point (x, y + covered) of
        // the parent to the strip's top-left pixel.
        Drawing::renderer().draw(*pixels, *container,
            { .matrix
                = rt::Matrix(resolution, 0, 0, resolution, -x * resolution, -(y + covered) * resolution),
                .smoothing = true });
        auto strip = std::make_shared<Strip>(std::move(pixels), area);
        strip->setScaleX(1 / resolution);
        strip->setScaleY(1 / resolution);
        strip->setName(stripName(area.name(), number));
        strip->setPosition({ x, y + covered });
        container->addChild(strip);
        // Counts the strip's real height, not the one asked for, because the bitmap may have
        // dropped a fraction. The next strip then starts where this one ends, without a gap.
        covered += strip->height();
        last = std::move(strip);
    }
    // 5. The strips take the area's place.
    container->setMask(mask);
    // Hidden only after the loop, since the area has to be visible while its parent is drawn.
    area.setVisible(false);
    return last;
}

void CaptueBitmap::deleteCapturedBigText(rt::DisplayObject& area)
{
    if (auto* container = area.parent()) {
        // The strips are collected first and removed afterwards, so the child list does not change
        // while it is walked.
        auto children = container->children();
        std::vector<rt::DisplayObject*> strips;
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (isStripOf(**child, area))
                strips.push_back(child->get());
        }
        for (auto* strip : strips)
            Obj::remove(strip);
    }
    // Shown even when there were no strips; a new capture relies on this to find the area visible.
    area.setVisible(true);
}

std::shared_ptr<rt::Bitmap> CaptueBitmap::capture(rt::DisplayObject const& target, double resolution)
{
    auto pixels = canvas(
        target.width() * resolution, target.height() * resolution, { .transparent = true, .fillColor = 0 });
    if (!pixels)
        return nullptr;
    // The matrix has no shift, so whatever the target draws left of or above its origin falls
    // outside the canvas.
    Drawing::renderer().draw(
        *pixels, target, { .matrix = rt::Matrix(resolution, 0, 0, resolution, 0, 0), .smoothing = true });
    return shown(std::move(pixels), resolution);
}

std::shared_ptr<rt::Bitmap> CaptueBitmap::capture2(rt::DisplayObject const& target, double resolution)
{
    auto pixels = canvas(target.width() * resolution, target.height() * resolution,
        { .transparent = false, .fillColor = 0xFF000000 });
    if (!pixels)
        return nullptr;
    rt::Point shift = originInBounds(target);
    Drawing::renderer().draw(*pixels, target,
        { .matrix = rt::Matrix(resolution, 0, 0, resolution, shift.x, shift.y), .smoothing = true });
    auto bitmap = shown(std::move(pixels), resolution);
    // The position is measured in the parent's space, so the bitmap covers the target once it is
    // added to that same parent.
    rt::Rectangle bounds = target.parent() ? target.bounds(target.parent()) : target.boundsInParent();
    bitmap->setPosition({ bounds.x, bounds.y });
    return bitmap;
}

std::shared_ptr<rt::Bitmap> CaptueBitmap::capture3(
    rt::DisplayObject& target, double resolution, double moreWidth)
{
    // The rotation is taken off before anything is measured, because width, height and bounds all
    // depend on it. The target is changed for the length of the call.
    double rotation = target.rotation();
    target.setRotation(0);
    rt::Point shift = originInBounds(target);
    double scaleX = target.scaleX();
    double scaleY = target.scaleY();
    // Dividing by the scale gives the size in the target's own units: 200 wide at scale 2 is 100
    // pixels at resolution 1. moreWidth is added after the resolution, so it counts pixels, and it
    // widens both sides; the shift ignores it, so the room appears at the right and bottom.
    auto pixels = canvas(target.width() * resolution / scaleX + moreWidth,
        target.height() * resolution / scaleY + moreWidth, { .transparent = true, .fillColor = 0 });
    if (pixels) {
        Drawing::renderer().draw(*pixels, target,
            { .matrix = rt::Matrix(resolution, 0, 0, resolution, shift.x / scaleX, shift.y / scaleY),
                .smoothing = true });
    }
    // Put back whether or not there was a canvas to draw on.
    target.setRotation(rotation);
    return pixels ? shown(std::move(pixels), resolution) : nullptr;
}

}
