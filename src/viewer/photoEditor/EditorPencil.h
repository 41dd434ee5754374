#pragma once

#include "src/viewer/photoEditor/EditorDefault.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace app {

class Paper;
class ScrollKivra;

// The pencil tool: freehand strokes over the picture in the pens of the tool strip (a clip
// named "pen_RRGGBB" is a pen of that colour, any other clip the eraser), in the widths of
// the size strip ("size_N"), and a reset that wipes every stroke on a second tap. Save
// commits the drawing as one state; exit commits it and steps back, so redo brings it back.
class EditorPencil : public EditorDefault {
public:
    static constexpr double rubberThickness = 20;
    static constexpr std::string_view blackPen = "pen_00000";

    EditorPencil();

    bool saveAndClose() override;
    void close() override;

    // The colour a tool clip's name gives (black without a leading hexadecimal digit).
    static std::uint32_t penColor(std::string_view name);
    // The width a size clip's name gives (0 when it is not a whole number).
    static unsigned sizeOf(std::string_view name);

    Paper& myPaper() const { return *m_myPaper; }
    rt::MovieClip const* selectedTool() const { return m_selectedTool.get(); }
    double penThickness() const { return m_penThickness; }
    rt::Rectangle const& secondToolbarRect() const { return m_secondToolbarRect; }
    rt::MovieClip const* resetButton() const { return m_reset.get(); }

private:
    void collectParts();
    void placeStrips();
    void fitPicture();
    void makeSurface();
    void chooseTool(rt::Event& event);
    void chooseSize(rt::MovieClip& size);
    void tapReset();
    void disarmResetOutside();
    void startStroke();
    void followPointer();
    void endStroke();
    void commitDrawing();
    rt::Point pointerIn(rt::DisplayObject const& space) const;

    std::shared_ptr<rt::MovieClip> m_container;
    std::shared_ptr<rt::MovieClip> m_toolbar;
    std::shared_ptr<rt::MovieClip> m_toolbar2;
    std::shared_ptr<rt::MovieClip> m_reset;
    std::vector<std::shared_ptr<rt::MovieClip>> m_tools;
    std::vector<std::shared_ptr<rt::MovieClip>> m_sizes;
    std::shared_ptr<rt::MovieClip> m_selectedTool;
    double m_penThickness = 10;
    rt::Rectangle m_secondToolbarRect;
    std::shared_ptr<Paper> m_myPaper;
    std::shared_ptr<ScrollKivra> m_toolScroller;
    std::shared_ptr<ScrollKivra> m_sizeScroller;
    rt::SubscriptionBag m_onStage;
    rt::SubscriptionBag m_subscriptions;
};

}
