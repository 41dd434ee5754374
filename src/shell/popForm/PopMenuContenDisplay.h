#pragma once

#include "src/shell/popForm/PopMenuContent.h"

#include "platform/core/SubscriptionBag.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextField.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class PopButton;
class PopFieldInterface;
class ScrollKivra;

// The layout area of a dialog: the main text, the embedded object, the input fields and the
// buttons stacked top down in a vertically scrolling viewport, same-line buttons lined up in
// rows. Its x origin is its centre line. Parts: `maxArea_mc` (the width of the content and the
// viewport's height) and `main_txt`; optional samples of a PopField and a PopButton class.
class PopMenuContenDisplay : public rt::MovieClip {
public:
    static constexpr char const* undefinedFieldType = "This is undefined type of PopMenuField";

    // Throws std::runtime_error without `maxArea_mc` or `main_txt`.
    PopMenuContenDisplay();
    ~PopMenuContenDisplay() override;

    // Without content it only clears. Throws std::runtime_error on a field kind it does not know.
    void setUp(std::optional<PopMenuContent> const& content = std::nullopt);
    void localHeight(double extra) { m_localExtra = extra; }
    // Moves the resting position, through the scroller when there is one.
    void setY(double y);
    // A fixed viewport height in place of the drawn one.
    void setViewportHeight(double height) { m_fixedHeight = height; }
    double contentWidth() const { return m_width; }
    double contentHeight() const { return m_height; }
    rt::Rectangle getRectArea() const { return { -m_width / 2, 0, m_width, m_height }; }
    // How much of the viewport the laid-out content fills: the content's height up to the
    // viewport's; 0 when cleared. The dialog's panel follows it.
    double shownHeight() const;
    void updateScrollheight();
    void update(PopMenuFields const& fields);
    std::vector<std::shared_ptr<PopFieldInterface>> getFields() const { return m_fields; }
    static void addMoreHeight(double extra);

    double height0() const { return m_height0; }
    double restingY();
    // One slot per button entry; empty for gaps and hidden entries.
    std::vector<std::shared_ptr<PopButton>> const& buttons() const { return m_buttons; }
    std::shared_ptr<ScrollKivra> const& scroller() const { return m_scroller; }
    std::shared_ptr<rt::TextField> const& mainText() const { return m_mainTxt; }

private:
    void removeItems();
    void setMainText(PopMenuContent const& content);
    double placeFields(PopMenuFields const& fields, double y);
    std::shared_ptr<PopFieldInterface> makeField(PopMenuFields const& fields, std::size_t index);
    double placeButtons(PopMenuContent const& content, double y);
    void lineUp(std::size_t slot, PopButtonData const* record, double& position);
    void answer(PopButton const& button);
    void fieldSelected(PopFieldInterface const& field);
    double viewportHeight() const;
    rt::Rectangle viewport();
    void buildScroller(PopMenuContent const& content, double bottom);

    std::shared_ptr<rt::Sprite> m_maxArea;
    std::shared_ptr<rt::TextField> m_mainTxt;
    std::string m_fieldClass;
    std::string m_buttonClass;
    double m_width = 0;
    double m_height = 0;
    double m_mainTextMinHeight = 0;
    double m_height0 = 0;
    double m_localExtra = 0;
    // The bottom of the last laid-out item, gaps included.
    double m_contentBottom = 0;
    std::optional<double> m_fixedHeight;
    std::optional<double> m_restY;
    std::vector<std::shared_ptr<PopButton>> m_buttons;
    std::vector<std::shared_ptr<PopFieldInterface>> m_fields;
    std::shared_ptr<rt::DisplayObject> m_object;
    std::shared_ptr<ScrollKivra> m_scroller;
    // The row being lined up: its first slot and the frame of the last drawn button.
    std::optional<std::size_t> m_rowStart;
    std::optional<unsigned> m_previousFrame;
    rt::SubscriptionBag m_itemSubscriptions;
};

}
