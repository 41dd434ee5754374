#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/display/DepthProjection.h"
#include "platform/display/Forward.h"
#include "platform/display/Homography.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {

enum class BlendMode { Normal, Erase };

// Whether a point test follows the drawn shapes or only the bounding boxes.
enum class HitTest { Shape, Bounds };

// Anything in the display tree. Its parent owns it through a shared_ptr; `parent()` is a plain
// back pointer that the parent clears on removal. Subclasses with drawn content (shapes,
// bitmaps, text) report it through contentBounds() and hitTestContent() and call
// contentChanged() whenever it changes, which keeps the cached bounds of the tree right.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;
    DisplayObject(DisplayObject const&) = delete;
    DisplayObject& operator=(DisplayObject const&) = delete;

    std::string const& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    DisplayObjectContainer* parent() const { return m_parent; }
    Stage* stage() const { return m_stage; }
    bool isOnStage() const { return m_stage != nullptr; }
    // The top of this object's tree: the stage when on it, else the last ancestor (or itself).
    DisplayObject const& root() const;
    // Empty only while the object is not owned by a shared_ptr yet (inside its constructor).
    std::shared_ptr<DisplayObject> strongReference();

    double x() const { return m_x; }
    double y() const { return m_y; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    // Degrees clockwise, kept in (-180, 180].
    double rotation() const { return m_rotation; }
    void setX(double x);
    void setY(double y);
    void setPosition(Point position);
    void setScaleX(double scale);
    void setScaleY(double scale);
    void setRotation(double degrees);
    // Turns about the x and y axes in degrees (the z turn is rotation()). An object turned
    // about x or y is drawn in perspective (planeInParent()); its bounds, hit tests and
    // matrix() leave those two turns out.
    double rotationX() const { return m_rotationX; }
    double rotationY() const { return m_rotationY; }
    double rotationZ() const { return m_rotation; }
    void setRotationX(double degrees);
    void setRotationY(double degrees);
    void setRotationZ(double degrees) { setRotation(degrees); }
    bool isTurnedInSpace() const { return m_rotationX != 0 || m_rotationY != 0; }
    // Where this object's plane lands in its parent's space when turned in space: scale, the
    // turns about x, then y, then z, the position, and the perspective of the nearest ancestor
    // that has one (the platform's default, centred on the stage, when none has).
    std::optional<Homography> planeInParent() const;
    // The perspective for this object's descendants that are turned in space.
    std::optional<DepthProjection> const& depthProjection() const { return m_projection; }
    void setDepthProjection(std::optional<DepthProjection> projection);
    // The transform into the parent's space; setting it takes position, scale and rotation
    // from it (a skew is not kept).
    Matrix const& matrix() const { return m_matrix; }
    void setMatrix(Matrix const& matrix);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    BlendMode blendMode() const { return m_blendMode; }
    void setBlendMode(BlendMode mode) { m_blendMode = mode; }
    // The object whose drawn shape clips this one's drawing and pointer input. A mask is not
    // drawn itself and takes no pointer input.
    std::shared_ptr<DisplayObject> const& mask() const { return m_mask; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return m_maskUsers > 0; }

    // Size of the bounds in the parent's space; setting one changes the scale on that axis so
    // that the size becomes the given one (nothing happens for an object without size).
    double width() const;
    double height() const;
    void setWidth(double width);
    void setHeight(double height);

    // Bounds of the content and of all descendants, shown or hidden, in this object's space.
    Rectangle const& localBounds() const;
    // The same bounds in another object's space (nullptr: this object's own space). The two
    // objects are related through their trees' roots.
    Rectangle bounds(DisplayObject const* targetSpace) const;
    Rectangle const& boundsInParent() const;
    // Transform from this object's space to its root's (the stage's when on the stage).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point local) const;
    // The pointer's last position in this object's space; the origin off the stage.
    Point pointerPosition() const;
    Point globalToLocal(Point global) const;
    // `global` is in the root's space. The shape test looks at the drawn content of this
    // object and of every descendant, shown or not, within their masks.
    bool hitTestPoint(Point global, HitTest mode = HitTest::Bounds) const;
    bool hitTestObject(DisplayObject const& other) const;

    // Own drawn content, in this object's space; none by default.
    virtual Rectangle contentBounds() const { return {}; }
    // Defaults to the content bounds.
    virtual bool hitTestContent(Point local) const;
    virtual bool isInteractive() const { return false; }
    virtual bool isContainer() const { return false; }

protected:
    void contentChanged();
    EventDispatcher* parentDispatcher() const override;

private:
    friend class DisplayObjectContainer;
    friend class FrameTicks;
    friend class PointerPicker;
    friend class Stage;

    // Sends a plain event to this object alone: no capture or bubbling through the tree.
    void broadcast(char const* type);

    void transformChanged();
    void invalidateLocalBounds();
    void updateMatrix();
    // Whether the drawn content of this subtree covers a point given in this object's space.
    bool subtreeHits(Point local, Point global) const;
    bool maskAllows(Point global) const;
    Matrix const& inverseMatrix() const { return m_inverse; }

    std::string m_name;
    DisplayObjectContainer* m_parent { nullptr };
    Stage* m_stage { nullptr };
    double m_x { 0 };
    double m_y { 0 };
    double m_scaleX { 1 };
    double m_scaleY { 1 };
    double m_rotation { 0 };
    double m_rotationX { 0 };
    double m_rotationY { 0 };
    std::optional<DepthProjection> m_projection;
    Matrix m_matrix;
    Matrix m_inverse;
    double m_alpha { 1 };
    bool m_visible { true };
    BlendMode m_blendMode { BlendMode::Normal };
    std::shared_ptr<DisplayObject> m_mask;
    int m_maskUsers { 0 };
    mutable Rectangle m_localBounds;
    mutable Rectangle m_parentBounds;
    mutable bool m_localBoundsValid { false };
    mutable bool m_parentBoundsValid { false };
    mutable bool m_broadcasting { false };
    static inline thread_local std::uint64_t s_instanceCount = 0;
    std::size_t m_tickIndex { 0 };
};

}
