#pragma once

#include "platform/core/Result.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/render/FrameBackground.h"
#include "platform/render/KeptPrefix.h"
#include "platform/render/ShapeRaster.h"
#include "platform/render/TextPainter.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace rt {

class EventLoop;

// How a drawing lands in a pixel buffer: `matrix` maps the source's own space to buffer
// pixels, the clip rectangle is in buffer pixels.
struct DrawOptions {
    Matrix matrix {};
    std::optional<ColorTransform> colorTransform {};
    BlendMode blendMode = BlendMode::Normal;
    std::optional<Rectangle> clipRect {};
    bool smoothing = false;
};

// Draws display trees with Cairo: the stage into a frame buffer (skipped when nothing in the
// tree changed), any subtree or buffer into a buffer, captures and PNG output. A drawn
// subtree ignores its root's own placement, alpha, visibility and mask; everything below
// the root draws as on the stage.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(Renderer const&) = delete;
    Renderer& operator=(Renderer const&) = delete;

    // Draws `root` at `view` (design units to pixels) into a frame buffer of the given pixel
    // size over an opaque background. Gives false, and draws nothing, when the tree, the view
    // and the size are what the last frame drew. Every pixel of a drawn frame is written. The
    // buffer is drawn into again while only the renderer holds it; a frame held elsewhere
    // keeps its pixels and the next frame gets a new buffer.
    bool renderFrame(DisplayObject const& root, int pixelWidth, int pixelHeight, Matrix const& view,
        std::uint32_t background = 0xFFFFFF);
    std::shared_ptr<BitmapData> const& frame() const { return m_frame; }
    // Makes the next frame draw whatever changed.
    void invalidate()
    {
        m_lastSignature.reset();
        m_prefix.drop();
    }
    // The source pixels of smoothed pictures a frame may scale to their on-screen size; 0 (the
    // default) sets no limit. Past it, a picture shown for the first time draws straight from
    // its buffer, bilinear, and is scaled in a following frame, so a page that shows many new
    // pictures at once spreads their scaling over a few frames. A display sets
    // `displayScalingBudget`; captures and goldens keep no limit.
    static constexpr std::int64_t displayScalingBudget = 250'000;
    void setScalingBudget(std::int64_t sourcePixels) { m_scalingBudget = sourcePixels; }
    // Frames for a display keep the pixels of solid vector drawings that show again and again
    // (every row background of a list) and lay them at whole pixels while they move: a moving
    // drawing stands on the nearest whole pixel, one standing still draws exactly (the frame
    // after one that laid kept pixels draws even when nothing changed). They lay the background
    // only where nothing opaque covers it. Captures and goldens keep it off (the default).
    void setCachesShapes(bool caches) { m_cachesShapes = caches; }
    // Display frames also keep the pixels of the standing part of the tree they draw first (a
    // page under a dialog that fades in) and, while it stands, start from them and draw only
    // what follows it. On by default; it applies only where shapes are cached.
    void setKeepsPrefix(bool keeps)
    {
        m_keepsPrefix = keeps;
        m_prefix.drop();
    }
    // Scaled copies made ahead, for pictures near the view, wait for a frame whose picture turn
    // (EventLoop::takePictureTurn) is still free, so they never add to a tick's own picture
    // work; such a frame takes the turn and makes what the budget allows. Without a loop (the
    // default) each is made once it is due.
    void setPictureTurns(EventLoop* loop) { m_pictureTurns = loop; }
    // Whether the last frame left pictures to scale (the next frame then draws even when
    // nothing changed).
    bool hasPendingScaling() const { return m_scalingPending; }
    // How many drawings, pictures and texts the last frame drew (not those it left out or laid
    // from kept pixels).
    std::size_t drawnContentCount() const { return m_drawnContent; }

    void draw(BitmapData& target, DisplayObject const& source, DrawOptions const& = {});
    void draw(BitmapData& target, BitmapData const& source, DrawOptions const& = {});

    // A transparent buffer of the object's bounds at `resolution` pixels per unit, and where
    // its top-left lies in the object's space.
    struct Capture {
        std::shared_ptr<BitmapData> bitmap;
        Point origin;
    };
    Result<Capture, BitmapError> capture(DisplayObject const&, double resolution);

    // PNG bytes of a buffer, of the last frame, or of a subtree at a resolution; empty when
    // there is nothing to encode.
    static std::vector<std::uint8_t> encodePng(BitmapData const&);
    std::vector<std::uint8_t> framePng() const;
    std::vector<std::uint8_t> png(DisplayObject const&, double resolution);

private:
    struct Pass {
        cairo_t* cr;
        bool smoothing = false;
        bool isMask = false;
        bool usesScaledBitmaps = false;
        // The part of the target the clip leaves, in its pixels: content wholly outside it
        // is not drawn.
        Rectangle visible {};
    };
    // A bitmap already scaled to the pixels it covers on screen, kept while frames show it.
    struct ScaledBitmap {
        std::weak_ptr<BitmapData> source;
        std::uint64_t revision = 0;
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastFrame = 0;
        // The kept prefix that used it (its generation), 0 for none.
        std::uint64_t keptBy = 0;
    };
    using ScaledKey = std::tuple<BitmapData const*, int, int, bool>;
    // A bitmap near the view, and since which frame.
    struct NearbyBitmap {
        std::weak_ptr<BitmapData> bitmap;
        std::uint64_t firstFrame = 0;
        std::uint64_t lastFrame = 0;
        std::uint64_t keptBy = 0;
    };
    static constexpr std::uint64_t s_framesBeforeReadying = 2;
    // A solid drawing at one scale, found by its commands; rasterized when seen a second time.
    struct CachedShape {
        std::vector<double> fingerprint;
        std::unique_ptr<ShapeRaster> raster;
        bool tooLarge = false;
        std::uint64_t lastFrame = 0;
    };

    void drawInto(
        BitmapData& target, DrawOptions const&, std::function<void(Pass&, double alpha)> const& content);
    void drawTransformed(
        BitmapData& target, DrawOptions const&, std::function<void(Pass&, double alpha)> const& content);
    void drawNode(Pass&, DisplayObject const&, Matrix const&, double alpha, bool isRoot);
    void drawContent(Pass&, DisplayObject const&, Matrix const&, double alpha);
    // An object's own drawing, picture or text, without its children.
    void drawOwnContent(Pass&, DisplayObject const&, Matrix const&, double alpha);
    // Finds a display frame's occluders, and which of them apply with its prefix.
    void planOccluders(DisplayObject const& root, Matrix const& view, Rectangle const& visible);
    // Counts a drawing, picture or text drawn within `box` but for `hidden`.
    void countDrawn(Pass const&, Rectangle const& box, PixelRect const& hidden = {});
    // Notes what an occluder after the prefix left out of it, in a frame that keeps it.
    void noteHidden(PixelRect const& hidden);
    // Where the prefix ends in a frame that keeps it: its pixels are kept.
    void prefixEnds(Pass const&);
    // Whether a kept copy is used this frame or by the kept prefix standing in for its drawing.
    template <typename Entry> bool isInUse(Entry const& entry) const
    {
        return entry.lastFrame == m_frameNumber
            || (entry.keptBy != 0 && entry.keptBy == m_prefix.generation());
    }
    void drawMask(Pass&, DisplayObject const& owner, Matrix const& ownerMatrix);
    static Matrix maskMatrixOf(DisplayObject const& owner, Matrix const& ownerMatrix);
    // Clips to the owner's mask when it is one axis-aligned rectangle (saving the state first).
    bool clipToPlainMask(Pass&, DisplayObject const& owner, Matrix const& ownerMatrix);
    void drawTurned(Pass&, DisplayObject const&, Matrix const& parentMatrix, double alpha);
    bool drawScaledBitmap(
        cairo_t*, std::shared_ptr<BitmapData> const&, Matrix const&, bool smoothing, double alpha);
    // The cached copy of a bitmap at the size `m` shows it at, made now unless the frame's
    // budget is spent (then null and the frame is left pending).
    cairo_surface_t* scaledSurface(std::shared_ptr<BitmapData> const&, Matrix const&, bool smoothing);
    static ScaledKey scaledKey(BitmapData const&, Matrix const&, bool smoothing);
    // Whether the kept copy shows the bitmap as it is now.
    static bool isCopyOf(ScaledBitmap const&, std::shared_ptr<BitmapData> const&);
    bool hasScaledCopy(std::shared_ptr<BitmapData> const&, Matrix const&, bool smoothing) const;
    // Whether a bitmap under `m` is scaled once and kept (a plain scale, not too large).
    bool keepsScaled(BitmapData const&, Matrix const&) const;
    // Makes the scaled copy of a bitmap near the view once it has been there a few frames.
    void readyAhead(std::shared_ptr<BitmapData> const&, Matrix const&, bool smoothing);
    // Whether this frame holds the picture turn for copies made ahead (taking it if free).
    bool readiesAhead();
    // Draws a bitmap's content, or only readies its scaled copy when it lies near the
    // visible part but outside it (a row about to scroll in).
    void drawBitmapContent(
        Pass&, std::shared_ptr<BitmapData> const&, Matrix const&, bool smoothing, double alpha);
    // Whether the frame's budget lets a smoothed picture of that many pixels be scaled now.
    bool mayScaleNow(BitmapData const&, bool smoothing);
    void dropUnusedScaledBitmaps();
    // Draws a solid drawing from its kept pixels; false when it is not one to keep (yet) or
    // they cannot go straight onto the frame here.
    bool drawCachedShape(
        Pass&, DisplayObject const&, Graphics const&, Matrix const&, double alpha, double reach);
    bool layRaster(Pass&, ShapeRaster const&, int x, int y);
    // Before drawing straight onto the frame within `box` (its pixels): lays the background
    // there where nothing has drawn yet, when frames lay it lazily, except on the `covered`
    // pixels, which the drawing paints opaque.
    void prepareFrame(Pass const&, Rectangle const& box, PixelRect const& covered = {});
    void dropUnusedShapes();
    // Draws a drawing exactly, leaving out `hidden` (pixels an opaque rectangle drawn later covers).
    void drawGraphics(
        Pass&, Graphics const&, Matrix const&, double alpha, Rectangle const& box, PixelRect const& hidden);
    // Lists, in drawing order, the opaque rectangles a display frame draws straight onto itself
    // (a page's background): what lies under them before they draw need not be drawn.
    void findOccluders(DisplayObject const&, Matrix const&, double alpha, Rectangle const& visible);
    // Notes that drawing has reached `object`, when it is one of the occluders.
    void passOccluder(DisplayObject const&);
    // The part of `box` (frame pixels) an occluder not drawn yet covers, when it is large
    // enough to leave out; empty otherwise.
    PixelRect hiddenPart(Pass const&, Rectangle const& box) const;
    // The pixels of the visible part that content within `box` may touch.
    static PixelRect touchedPixels(Pass const&, Rectangle const& box);

    TextPainter m_textPainter;
    std::shared_ptr<BitmapData> m_frame;
    std::optional<std::uint64_t> m_lastSignature;
    std::map<ScaledKey, ScaledBitmap> m_scaledBitmaps;
    std::unordered_map<BitmapData const*, NearbyBitmap> m_nearbyBitmaps;
    std::uint64_t m_frameNumber = 0;
    std::int64_t m_scalingBudget = 0;
    std::int64_t m_scaledThisFrame = 0;
    bool m_scalingPending = false;
    EventLoop* m_pictureTurns = nullptr;
    // Whether this frame may make copies ahead: unknown until the first is due.
    std::optional<bool> m_readiesAhead;
    bool m_cachesShapes = false;
    std::map<std::uint64_t, CachedShape> m_shapes;
    std::int64_t m_shapePixels = 0;
    // Where each solid drawing stood in this frame and in the last one.
    std::unordered_map<DisplayObject const*, Point> m_shapePlaces;
    std::unordered_map<DisplayObject const*, Point> m_lastShapePlaces;
    struct Occluder {
        DisplayObject const* object = nullptr;
        // Frame pixels it paints opaque.
        PixelRect inside;
    };
    // Occluders smaller than this many pixels are not worth cutting around.
    static constexpr std::int64_t s_smallestOccluder = 16'384;
    std::vector<Occluder> m_occluders;
    std::size_t m_nextOccluder = 0;
    // Whether the last frame laid kept pixels at whole pixels: the next one draws them exactly.
    bool m_laidRasters = false;
    // The frame's own surface while renderFrame draws.
    cairo_surface_t* m_frameSurface = nullptr;
    FrameBackground m_background;
    bool m_laysBackground = false;
    KeptPrefix m_prefix;
    bool m_keepsPrefix = true;
    std::size_t m_drawnContent = 0;
    // The pixels the frame's drawings, pictures and texts touched so far.
    std::int64_t m_drawnPixels = 0;
    // A prefix that drew fewer drawings, pictures and texts, over less than one and a half
    // frames of pixels, is drawn again: laying a kept frame costs about what drawing 10 of them
    // or a frame's worth of opaque fill does (0.4 ms at 1080 by 1920).
    static constexpr std::size_t s_smallestKeptPrefix = 20;
};

}
