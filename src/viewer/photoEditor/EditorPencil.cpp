/*
 * Lets the user draw on the picture with pens or a rubber and commits the result to PhotoEdit. The
 * constructor finds the clips by name, lays out the two strips, fits the picture into the space
 * left and puts a Paper over it; these steps run in a fixed order because each uses rectangles set
 * by the one before. Afterwards a press on the paper starts a stroke with the selected tool and
 * thickness, while stage events extend and end it. Colours and sizes are read from the names of
 * the clips, so renaming a clip changes what it does.
 */
#include "src/viewer/photoEditor/EditorPencil.h"

#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"
#include "src/toolkit/drawPad/Paper.h"
#include "src/viewer/photoEditor/PhotoEdit.h"

#include "platform/core/EventType.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace app {

namespace {

    // The search restarts from the front after each cut, so a part that forms when its
    // surroundings close up goes too: "sisize_ze_4" becomes "size_4" and then "4". The part must
    // not be empty, because an empty one is found again without end.
    std::string withoutEvery(std::string_view name, std::string_view part)
    {
        std::string rest(name);
        for (auto at = rest.find(part); at != std::string::npos; at = rest.find(part))
            rest.erase(at, part.size());
        return rest;
    }

    void makeButton(rt::MovieClip& clip)
    {
        clip.setButtonMode(true);
        // With its children out of play, a click has the button itself as its target.
        clip.setMouseChildren(false);
        clip.stop();
    }

}

// "pen_FF0000" gives 0xFF0000. A name without hexadecimal digits after the prefix leaves the
// colour at 0, which is black, and the mask keeps the lower 24 bits.
std::uint32_t EditorPencil::penColor(std::string_view name)
{
    auto rest = withoutEvery(name, "pen_");
    std::uint32_t color = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), color, 16);
    return color & 0xFFFFFF;
}

// "size_12" gives 12, but "size_12b" gives 0, because the digits have to reach the end of the
// name. Callers take 0 as "not a size".
unsigned EditorPencil::sizeOf(std::string_view name)
{
    auto rest = withoutEvery(name, "size_");
    unsigned size = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), size);
    if (error != std::errc {} || end != rest.data() + rest.size())
        return 0;
    return size;
}

EditorPencil::EditorPencil()
    : m_container(Obj::get<rt::MovieClip>("container_mc", this))
    , m_toolbar(Obj::get<rt::MovieClip>("toolbar_mc", this))
    , m_toolbar2(Obj::get<rt::MovieClip>("toolbar2_mc", this))
    , m_reset(Obj::get<rt::MovieClip>("reset_mc", m_toolbar2.get()))
{
    // If a required clip or the picture is absent, the tool gets no paper and no listeners, and
    // commitDrawing() then does nothing.
    if (!m_container || !m_toolbar || !m_toolbar2 || !m_imageFullBitmapData)
        return;
    // Read before collectParts() empties the container and the strips are moved, since both can
    // change the tool's height.
    double drawnHeight = height();
    collectParts();
    m_secondToolbarRect
        = { 0, m_fullScreenAreaRect.height - drawnHeight, m_fullImageAreaRect.width, m_toolbar2->height() };
    // The second strip takes its height from the image area; fitPicture() relies on the reduced
    // value.
    m_fullImageAreaRect.height -= m_toolbar2->height();
    placeStrips();
    fitPicture();
    makeSurface();
    m_subscriptions
        += m_toolbar->addEventListener(rt::EventType::Click, [this](rt::Event& event) { chooseTool(event); });
    // The first pen is chosen by a made-up click, so it takes the same path through chooseTool()
    // as a tap. The listener above has to be in place by then.
    if (auto pen = Obj::get<rt::MovieClip>(blackPen, m_toolbar.get())) {
        rt::MouseEvent::Data data {};
        pen->dispatchEvent(rt::MouseEvent(rt::EventType::Click, data));
    }
    m_subscriptions += addEventListener(rt::EventType::AddedToStage, [this](rt::Event&) {
        // Stage listeners from an earlier stay are dropped, so that one pointer move does not
        // extend the stroke twice.
        m_onStage.clear();
        m_onStage += stage()->addEventListener(
            rt::EventType::MouseDown, [this](rt::Event&) { disarmResetOutside(); });
        m_onStage
            += stage()->addEventListener(rt::EventType::MouseMove, [this](rt::Event&) { followPointer(); });
        m_onStage += stage()->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) { endStroke(); });
    });
    m_subscriptions
        += addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event&) { m_onStage.clear(); });
}

void EditorPencil::collectParts()
{
    while (m_container->numChildren() > 0)
        m_container->removeChildAt(0);
    for (auto const& child : m_toolbar->children()) {
        if (auto tool = std::dynamic_pointer_cast<rt::MovieClip>(child)) {
            makeButton(*tool);
            tool->gotoAndStop(1);
            m_tools.push_back(tool);
        }
    }
    for (auto const& child : m_toolbar2->children()) {
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(child);
        if (!clip)
            continue;
        makeButton(*clip);
        // Other clips in this strip, such as the reset button, become buttons but are not treated
        // as sizes.
        if (clip->name().find("size_") == std::string::npos)
            continue;
        // Frame 2 is the highlighted state, so the strip opens with the current thickness marked.
        clip->gotoAndStop(sizeOf(clip->name()) == m_penThickness ? 2 : 1);
        m_sizes.push_back(clip);
        m_subscriptions += clip->addEventListener(
            rt::EventType::Click, [this, size = clip.get()](rt::Event&) { chooseSize(*size); });
    }
    if (m_reset) {
        m_reset->gotoAndStop(1);
        m_subscriptions
            += m_reset->addEventListener(rt::EventType::Click, [this](rt::Event&) { tapReset(); });
    }
}

void EditorPencil::placeStrips()
{
    m_toolbar2->setY(m_secondToolbarRect.y);
    m_toolbar->setX(m_toolbarRect.x);
    m_toolbar->setY(m_toolbarRect.y);
    m_toolScroller = ScrollKivra::create(m_toolbar, m_toolbarRect);
    m_sizeScroller = ScrollKivra::create(m_toolbar2, m_secondToolbarRect);
}

void EditorPencil::fitPicture()
{
    // A picture that fits is left as it is. One of 400 by 600 in an area 400 wide and 450 high
    // gets factor 0.75 and becomes 300 by 450 at x 50.
    if (m_imageRect.height <= m_fullImageAreaRect.height)
        return;
    // Taken before the height is overwritten, because the width needs the same factor.
    double factor = m_fullImageAreaRect.height / m_imageRect.height;
    m_imageRect.height = m_fullImageAreaRect.height;
    m_imageRect.width *= factor;
    m_imageRect.x = (m_fullImageAreaRect.width - m_imageRect.width) / 2;
    // The preview no longer matches the smaller rectangle; cleanUp() asks for it again when the
    // tool closes.
    PhotoEdit::removePhotoPrevew();
}

void EditorPencil::makeSurface()
{
    // The paper's area starts at 0, 0 and the paper itself is moved to the picture's corner, so
    // stroke points have to be given in the paper's coordinates.
    m_myPaper = std::make_shared<Paper>(
        0, m_imageFullBitmapData, nullptr, rt::Rectangle { 0, 0, m_imageRect.width, m_imageRect.height });
    m_myPaper->setX(m_imageRect.x);
    m_myPaper->setY(m_imageRect.y);
    m_container->addChild(m_myPaper);
    m_subscriptions
        += m_myPaper->addEventListener(rt::EventType::MouseDown, [this](rt::Event&) { startStroke(); });
}

void EditorPencil::chooseTool(rt::Event& event)
{
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    // A click on the strip that hits no tool leaves none selected, and startStroke() then ignores
    // presses.
    m_selectedTool.reset();
    for (auto const& tool : m_tools) {
        // The target can be the tool or something inside it, so both are accepted.
        bool tapped = target && (target == tool.get() || tool->contains(*target));
        tool->gotoAndStop(tapped ? 2 : 1);
        if (tapped)
            m_selectedTool = tool;
    }
}

void EditorPencil::chooseSize(rt::MovieClip& size)
{
    for (auto const& clip : m_sizes)
        clip->gotoAndStop(1);
    if (auto width = sizeOf(size.name())) {
        m_penThickness = width;
        size.gotoAndStop(2);
    }
}

// Erasing takes two taps: the first moves the button to frame 2, the second clears the paper and
// returns it to frame 1.
void EditorPencil::tapReset()
{
    if (m_reset->currentFrame() == 1) {
        m_reset->gotoAndStop(2);
        return;
    }
    m_myPaper->clear();
    m_reset->gotoAndStop(1);
}

void EditorPencil::disarmResetOutside()
{
    if (!m_reset || !stage())
        return;
    // A press anywhere else takes back the first tap. A press on the button has to leave frame 2
    // alone, or the second tap would not clear.
    if (!m_reset->localBounds().containsPoint(pointerIn(*m_reset)))
        m_reset->gotoAndStop(1);
}

rt::Point EditorPencil::pointerIn(rt::DisplayObject const& space) const
{
    return space.globalToLocal(stage() ? stage()->input().pointerPosition() : rt::Point {});
}

void EditorPencil::startStroke()
{
    // A stroke can still be open if its release did not arrive; it is ended before a new one
    // begins.
    if (m_myPaper->isDrawing())
        m_myPaper->stopDraw();
    // The picture's rectangle is in the tool's coordinates and the stroke in the paper's, so the
    // pointer is converted once for each.
    auto inTool = pointerIn(*this);
    if (!m_selectedTool || !m_imageRect.contains(inTool.x, inTool.y))
        return;
    auto at = pointerIn(*m_myPaper);
    // A selected tool without "pen_" in its name works as the rubber, which is given the picture
    // copy made when the tool opened.
    if (m_selectedTool->name().find("pen_") != std::string::npos)
        m_myPaper->startDraw(penColor(m_selectedTool->name()), m_penThickness, at.x, at.y);
    else
        m_myPaper->startDraw(
            0, rubberThickness, at.x, at.y, { .bitmapData = m_imageFullBitmapData, .isRubber = true });
}

void EditorPencil::followPointer()
{
    if (!m_myPaper || !m_myPaper->isDrawing())
        return;
    auto at = pointerIn(*m_myPaper);
    m_myPaper->lineTo(at.x, at.y);
}

void EditorPencil::endStroke()
{
    // This runs for every release on the stage, including those that end no stroke.
    if (m_myPaper && m_myPaper->isDrawing())
        m_myPaper->stopDraw();
}

void EditorPencil::commitDrawing()
{
    if (!m_myPaper)
        return;
    // The whole surface is exported with its background, so the result can replace the picture and
    // is not just the strokes.
    auto drawn = m_myPaper->exportBitmap({ .exportMinArea = false, .withBackGround = true, .resolution = 0 });
    if (drawn && drawn->bitmapData())
        PhotoEdit::updateImage(*drawn->bitmapData());
}

bool EditorPencil::saveAndClose()
{
    // The drawing is committed first, because cleanUp() lets go of the picture copy and takes the
    // tool off the display tree.
    commitDrawing();
    cleanUp();
    return true;
}

void EditorPencil::close()
{
    commitDrawing();
    // Comes after the commit, so that it steps back from the state which updateImage() has just
    // been given.
    PhotoEdit::undo();
    cleanUp();
}

}
