/*
 * Keeps an object's position, scale and rotation, derives a matrix and its inverse from them, and
 * answers bounds, coordinate and hit-test questions along the tree of parents. Setters of the flat
 * placement go through updateMatrix(), which marks this object's box in its parent and the
 * ancestors' boxes stale. localBounds() and boundsInParent() rebuild stale boxes when next asked,
 * children before parents. Hit tests walk down through the same cached boxes, so a change of
 * content must be reported with contentChanged().
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/FrameTicks.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace rt {

namespace {

    double normalizedDegrees(double degrees)
    {
        // The result lies above -180 and up to 180: 270 becomes -90, and -180 becomes 180.
        double wrapped = std::fmod(degrees, 360.0);
        if (wrapped > 180)
            wrapped -= 360;
        else if (wrapped <= -180)
            wrapped += 360;
        return wrapped;
    }

    // All four edges count as inside, but an empty box contains nothing, not even its own corner.
    bool containsInclusive(Rectangle const& box, Point p)
    {
        return !box.isEmpty() && p.x >= box.left() && p.x <= box.right() && p.y >= box.top()
            && p.y <= box.bottom();
    }

}

// Unnamed objects get "instance" and a number, as the editor names unnamed instances.
DisplayObject::DisplayObject()
    : m_name("instance" + std::to_string(++s_instanceCount))
{
    FrameTicks::add(*this);
}

DisplayObject::~DisplayObject()
{
    FrameTicks::remove(*this);
    // Gives back the count that setMask() took on the mask, which may outlive this object.
    if (m_mask)
        --m_mask->m_maskUsers;
}

DisplayObject const& DisplayObject::root() const
{
    DisplayObject const* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return *top;
}

std::shared_ptr<DisplayObject> DisplayObject::strongReference()
{
    // Null while no shared pointer owns the object, as during its constructor and destructor.
    return std::dynamic_pointer_cast<DisplayObject>(weak_from_this().lock());
}

void DisplayObject::setX(double x)
{
    m_x = x;
    updateMatrix();
}

void DisplayObject::setY(double y)
{
    m_y = y;
    updateMatrix();
}

void DisplayObject::setPosition(Point position)
{
    m_x = position.x;
    m_y = position.y;
    updateMatrix();
}

void DisplayObject::setScaleX(double scale)
{
    m_scaleX = scale;
    updateMatrix();
}

void DisplayObject::setScaleY(double scale)
{
    m_scaleY = scale;
    updateMatrix();
}

void DisplayObject::setRotation(double degrees)
{
    // NaN or infinity leaves the old angle in place; otherwise it would spread through the matrix
    // into the bounds of every ancestor.
    if (!std::isfinite(degrees))
        return;
    m_rotation = normalizedDegrees(degrees);
    updateMatrix();
}

void DisplayObject::setRotationX(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_rotationX = normalizedDegrees(degrees);
    // The flat matrix does not contain this angle, so it needs no rebuild; planeInParent() reads
    // the angle when asked.
    transformChanged();
}

void DisplayObject::setRotationY(double degrees)
{
    if (!std::isfinite(degrees))
        return;
    m_rotationY = normalizedDegrees(degrees);
    transformChanged();
}

void DisplayObject::setDepthProjection(std::optional<DepthProjection> projection)
{
    m_projection = projection;
    transformChanged();
}

std::optional<Homography> DisplayObject::planeInParent() const
{
    if (!isTurnedInSpace())
        return std::nullopt;
    struct Vector {
        double x, y, z;
    };
    // Turns about x, then y, then z, and another order would give another result. With ay at 90
    // degrees, (1, 0, 0) becomes (0, 0, -1), which is nearer the viewer because the divisor is
    // focal + z.
    auto turn = [](Vector v, double ax, double ay, double az) {
        Vector r { v.x, v.y * std::cos(ax) - v.z * std::sin(ax), v.y * std::sin(ax) + v.z * std::cos(ax) };
        r = { r.x * std::cos(ay) + r.z * std::sin(ay), r.y, -r.x * std::sin(ay) + r.z * std::cos(ay) };
        return Vector { r.x * std::cos(az) - r.y * std::sin(az), r.x * std::sin(az) + r.y * std::cos(az),
            r.z };
    };
    double toRadians = std::numbers::pi / 180;
    double ax = m_rotationX * toRadians, ay = m_rotationY * toRadians, az = m_rotation * toRadians;
    // Where one unit along the local x and y axes ends up, scale included. The object is flat, so
    // these two vectors describe its whole plane.
    Vector eu = turn({ m_scaleX, 0, 0 }, ax, ay, az);
    Vector ev = turn({ 0, m_scaleY, 0 }, ax, ay, az);

    // The nearest perspective above, with its vanishing point carried into the parent's space.
    DepthProjection projection;
    // The search starts at the parent, because an object's own projection applies to its children
    // and not to itself.
    DisplayObject const* owner = m_parent;
    while (owner && !owner->m_projection)
        owner = owner->m_parent;
    Point centre;
    if (owner) {
        projection = *owner->m_projection;
        centre = owner == m_parent
            ? projection.projectionCenter
            : m_parent->globalToLocal(owner->localToGlobal(projection.projectionCenter));
    } else if (m_stage && m_parent) {
        // With no projection above, the default view of 55 degrees is used with the middle of the
        // stage as vanishing point.
        centre = m_parent->globalToLocal({ m_stage->stageWidth() / 2, m_stage->stageHeight() / 2 });
    }
    // Off the stage a width of 500 is assumed, about 480 of focal length at 55 degrees. Over the
    // divisor 1 + P.z / focal, the formula below has the numerator P + centre * P.z / focal, which
    // explains the centre terms in the first two rows.
    double focal = projection.focalLength(m_stage ? m_stage->stageWidth() : 500);

    // A point p of the plane lies at P = eu * u + ev * v + (x, y, 0); it is seen at
    // centre + (P - centre) * focal / (focal + P.z).
    return Homography(Homography::Rows { {
        { eu.x + centre.x * eu.z / focal, ev.x + centre.x * ev.z / focal, m_x },
        { eu.y + centre.y * eu.z / focal, ev.y + centre.y * ev.z / focal, m_y },
        { eu.z / focal, ev.z / focal, 1 },
    } });
}

void DisplayObject::setMatrix(Matrix const& matrix)
{
    m_x = matrix.tx;
    m_y = matrix.ty;
    // A length is never negative, so a mirror image ends up in scaleY through the determinant's
    // sign: a = -1, d = 1 without skew gives scaleX 1, scaleY -1 and a rotation of 180.
    m_scaleX = std::hypot(matrix.a, matrix.b);
    double determinant = matrix.a * matrix.d - matrix.b * matrix.c;
    // A zero determinant counts as positive, since copysign would otherwise pick up the sign of a
    // -0.
    m_scaleY = std::copysign(std::hypot(matrix.c, matrix.d), determinant == 0 ? 1.0 : determinant);
    m_rotation
        = m_scaleX == 0 ? 0 : normalizedDegrees(std::atan2(matrix.b, matrix.a) * 180 / std::numbers::pi);
    // The matrix is rebuilt from scale, angle and position, so skew in the argument is not kept.
    updateMatrix();
}

void DisplayObject::updateMatrix()
{
    double radians = m_rotation * std::numbers::pi / 180;
    m_matrix = Matrix::createBox(m_scaleX, m_scaleY, radians, m_x, m_y);
    // Quarter turns come out exact, so width and height of turned objects stay whole numbers.
    if (std::fmod(m_rotation, 90.0) == 0) {
        // In floating point the cosine of 90 degrees is about 6e-17 and not 0.
        auto snap = [](double value) { return std::abs(value) < 1e-12 ? 0.0 : value; };
        m_matrix.a = snap(m_matrix.a);
        m_matrix.b = snap(m_matrix.b);
        m_matrix.c = snap(m_matrix.c);
        m_matrix.d = snap(m_matrix.d);
    }
    // Must follow each change of m_matrix, because subtreeHits() uses this inverse to carry points
    // from the parent into the object.
    m_inverse = m_matrix.inverted();
    transformChanged();
}

void DisplayObject::setAlpha(double alpha)
{
    // NaN would pass through clamp unchanged, so it is kept out and the old alpha stays.
    if (!std::isnan(alpha))
        m_alpha = std::clamp(alpha, 0.0, 1.0);
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask)
{
    // An object masking itself would make subtreeHits() and maskAllows() call each other without
    // end.
    if (mask.get() == this)
        return;
    // Setting the same mask again is harmless: the count goes down and up, and the parameter keeps
    // the mask alive meanwhile.
    if (m_mask)
        --m_mask->m_maskUsers;
    m_mask = std::move(mask);
    if (m_mask)
        ++m_mask->m_maskUsers;
}

double DisplayObject::width() const { return boundsInParent().width; }

double DisplayObject::height() const { return boundsInParent().height; }

// With rotation r, the parent-space width of the local box (w, h) is
// |cos r| * |scaleX| * w + |sin r| * |scaleY| * h; solve that for scaleX (and alike for height).
void DisplayObject::setWidth(double width)
{
    Rectangle const& local = localBounds();
    double radians = m_rotation * std::numbers::pi / 180;
    double cosine = std::abs(std::cos(radians));
    // At a quarter turn the width depends on scaleY alone, so no scaleX could reach the wanted
    // value and nothing changes.
    if (local.width <= 0 || cosine < 1e-9 || !std::isfinite(width))
        return;
    // Without rotation, width 100 on a local width of 50 gives 2. At 45 degrees a 100 by 100 box
    // with scaleY 1 gets about 70.7 from its height alone, so a wanted 50 makes this negative and
    // the scale becomes 0.
    double scale = (std::max(width, 0.0)
                       - std::abs(std::sin(radians)) * std::abs(m_scaleY) * std::max(local.height, 0.0))
        / (cosine * local.width);
    // The old sign is kept, so a mirrored object stays mirrored, even through width 0, which is
    // stored as -0.
    setScaleX(std::copysign(std::max(scale, 0.0), m_scaleX));
}

void DisplayObject::setHeight(double height)
{
    Rectangle const& local = localBounds();
    double radians = m_rotation * std::numbers::pi / 180;
    double cosine = std::abs(std::cos(radians));
    // Here the quarter turn leaves the height to scaleX alone, so the call has no effect.
    if (local.height <= 0 || cosine < 1e-9 || !std::isfinite(height))
        return;
    double scale = (std::max(height, 0.0)
                       - std::abs(std::sin(radians)) * std::abs(m_scaleX) * std::max(local.width, 0.0))
        / (cosine * local.height);
    setScaleY(std::copysign(std::max(scale, 0.0), m_scaleY));
}

Rectangle const& DisplayObject::localBounds() const
{
    if (!m_localBoundsValid) {
        Rectangle box = contentBounds();
        if (isContainer()) {
            auto& container = static_cast<DisplayObjectContainer const&>(*this);
            // Child boxes are kept in the order of m_children. Asking each child also makes its
            // own caches valid, which invalidateLocalBounds() relies on: a later change in the
            // child then finds a valid flag and walks up to this container.
            container.m_childBounds.clear();
            for (auto const& child : container.m_children) {
                Rectangle const& childBox = child->boundsInParent();
                container.m_childBounds.push_back(childBox);
                box = box.unite(childBox);
            }
        }
        m_localBounds = box;
        m_localBoundsValid = true;
    }
    return m_localBounds;
}

Rectangle const& DisplayObject::boundsInParent() const
{
    if (!m_parentBoundsValid || !m_localBoundsValid) {
        Rectangle const& local = localBounds();
        // An empty object still reports its position, with no size.
        m_parentBounds = local.isEmpty() ? Rectangle(m_x, m_y, 0, 0) : m_matrix.transformBounds(local);
        m_parentBoundsValid = true;
    }
    return m_parentBounds;
}

Rectangle DisplayObject::bounds(DisplayObject const* targetSpace) const
{
    Rectangle const& local = localBounds();
    if (local.isEmpty()) {
        // An empty object sits at its origin.
        Point origin = targetSpace ? targetSpace->globalToLocal(localToGlobal({})) : Point {};
        return { origin.x, origin.y, 0, 0 };
    }
    if (!targetSpace || targetSpace == this)
        return local;
    // Goes up to global space and down into the target. The result is the upright box around the
    // transformed corners, so it can be larger than the object when rotation is involved.
    Matrix toTarget = concatenatedMatrix().then(targetSpace->concatenatedMatrix().inverted());
    return toTarget.transformBounds(local);
}

Matrix DisplayObject::concatenatedMatrix() const
{
    // The object's own matrix applies first, then each ancestor's outwards. Only flat matrices
    // take part, so turns about x and y do not show in these coordinates.
    Matrix result = m_matrix;
    for (DisplayObject const* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        result = result.then(ancestor->m_matrix);
    return result;
}

Point DisplayObject::localToGlobal(Point local) const { return concatenatedMatrix().transformPoint(local); }

Point DisplayObject::pointerPosition() const
{
    return m_stage ? globalToLocal(m_stage->input().pointerPosition()) : Point {};
}

Point DisplayObject::globalToLocal(Point global) const
{
    // Inverts the whole chain on each call, as m_inverse reaches only from the parent to this
    // object.
    return concatenatedMatrix().inverted().transformPoint(global);
}

bool DisplayObject::hitTestPoint(Point global, HitTest mode) const
{
    if (mode == HitTest::Bounds)
        return containsInclusive(bounds(&root()), global);
    return subtreeHits(globalToLocal(global), global);
}

bool DisplayObject::hitTestObject(DisplayObject const& other) const
{
    DisplayObject const& top = root();
    // Objects in separate trees share no common space to compare boxes in.
    if (&top != &other.root())
        return false;
    Rectangle mine = bounds(&top);
    Rectangle theirs = other.bounds(&top);
    // Boxes that merely touch count as a hit. One empty box may hit as a point inside the other,
    // but two empty ones never do.
    return mine.left() <= theirs.right() && theirs.left() <= mine.right() && mine.top() <= theirs.bottom()
        && theirs.top() <= mine.bottom() && !(mine.isEmpty() && theirs.isEmpty());
}

bool DisplayObject::hitTestContent(Point local) const { return containsInclusive(contentBounds(), local); }

bool DisplayObject::maskAllows(Point global) const
{
    // The mask is tested in its own space, so it may sit elsewhere in the tree, and a mask on the
    // mask counts too.
    return !m_mask || m_mask->subtreeHits(m_mask->globalToLocal(global), global);
}

bool DisplayObject::subtreeHits(Point local, Point global) const
{
    // The local box covers the children as well, so one failed test rules out the whole subtree,
    // and the mask limits the children along with the object.
    if (!containsInclusive(localBounds(), local) || !maskAllows(global))
        return false;
    if (hitTestContent(local))
        return true;
    if (!isContainer())
        return false;
    for (auto const& child : static_cast<DisplayObjectContainer const*>(this)->children()) {
        // A child that serves as a mask adds no area of its own to hit.
        if (child->isMask() || !containsInclusive(child->boundsInParent(), local))
            continue;
        // The point goes down one level at a time by the child's cached inverse, while the global
        // point is handed on for masks.
        if (child->subtreeHits(child->m_inverse.transformPoint(local), global))
            return true;
    }
    return false;
}

void DisplayObject::contentChanged() { invalidateLocalBounds(); }

void DisplayObject::transformChanged()
{
    // Moving an object leaves its own local box valid; what goes stale is its box in the parent
    // and the boxes built from that.
    m_parentBoundsValid = false;
    if (m_parent)
        m_parent->invalidateLocalBounds();
}

// Invariant: an object whose local bounds are stale has stale ancestors too, so the walk up
// stops at the first ancestor already marked.
void DisplayObject::invalidateLocalBounds()
{
    for (DisplayObject* object = this; object && object->m_localBoundsValid; object = object->m_parent) {
        object->m_localBoundsValid = false;
        object->m_parentBoundsValid = false;
    }
}

// The dispatcher asks for the parent once, while it computes the path, before any listener
// runs: a broadcast answers "none" to that one question, so events that listeners send from
// inside the broadcast propagate as usual.
EventDispatcher* DisplayObject::parentDispatcher() const
{
    if (std::exchange(m_broadcasting, false))
        return nullptr;
    return m_parent;
}

void DisplayObject::broadcast(char const* type)
{
    // A listener may let the last owner go: the object lives until its broadcast is over.
    auto keepAlive = weak_from_this().lock();
    m_broadcasting = true;
    dispatchEvent(Event(type));
    // If the dispatcher never asked for the parent, the flag would still be set and cut off the
    // next ordinary event.
    m_broadcasting = false;
}

}
