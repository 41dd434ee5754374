/*
 * Builds the inside of a dialog and makes it scroll. setUp tears down the previous items, then
 * carries a running `position` from the text through the embedded object and the fields to the
 * buttons; the final bottom sizes the scroll area. Scrolling moves this clip's own y, so m_restY
 * remembers where it belongs and offsets are measured against that. A tapped button gathers the
 * field values into one event, which PopMenu picks up, while a tapped click field sends an event
 * of its own.
 */
#include "src/shell/popForm/PopMenuContenDisplay.h"

#include "src/host/AppContext.h"
#include "src/persian/UnicodeStatic.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopField.h"
#include "src/shell/popForm/PopFieldDate.h"
#include "src/shell/popForm/PopFieldTime.h"
#include "src/shell/popForm/PopMenuEvent.h"
#include "src/shell/popForm/PopMenuFieldTypes.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/DevicePrefrence.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/EventType.h"

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

    // Shared by the layouts of one AppContext. keptScrollOffset carries the scroll from setUp to
    // buildScroller; extraHeight enters the viewport height unless a layout has a fixed one.
    struct SharedLayoutState {
        double extraHeight = 0;
        double keptScrollOffset = 0;
    };

    SharedLayoutState& shared() { return AppContext::current().facadeState<SharedLayoutState>(); }

    constexpr char const* fieldClassName = "popForm.PopField";
    constexpr char const* buttonClassName = "popForm.PopButton";
    constexpr char const* dateClassName = "popForm.PopFieldDate";
    constexpr char const* timeClassName = "popForm.PopFieldTime";

    // The class of the first direct child of type T, which is removed; `fallback` without one.
    template <typename T>
    std::string takeSampleClass(rt::DisplayObjectContainer& layout, char const* fallback)
    {
        auto sample = Obj::findThisClass<T>(&layout);
        if (!sample)
            return fallback;
        std::string name = rt::ClassRegistry::shared().qualifiedName(*sample);
        layout.removeChild(*sample);
        return name.empty() ? fallback : name;
    }

    template <typename T> std::shared_ptr<T> make(std::string const& className)
    {
        // Artwork that comes back null or as another type fails the cast, and a plain T takes its
        // place.
        if (auto made = std::dynamic_pointer_cast<T>(ShellArtwork::create(className)))
            return made;
        return std::make_shared<T>();
    }

}

PopMenuContenDisplay::PopMenuContenDisplay()
    : m_maxArea(Obj::get<rt::Sprite>("maxArea_mc", this))
    , m_mainTxt(Obj::get<rt::TextField>("main_txt", this))
{
    stop();
    if (!m_maxArea || !m_mainTxt)
        throw std::runtime_error("A dialog layout needs its maxArea_mc and main_txt parts.");
    // 1.
    m_fieldClass = takeSampleClass<PopField>(*this, fieldClassName);
    m_buttonClass = takeSampleClass<PopButton>(*this, buttonClassName);
    // 3. The x origin becomes the centre line.
    m_width = m_maxArea->width();
    // Both sizes are read before the scale is set to 1 and the drawing is cleared, since either
    // would change them. The invisible rectangle keeps the size but runs to both sides of x 0: a
    // width of 400 gives -200 to 200.
    m_height = m_maxArea->height();
    m_maxArea->setScaleX(1);
    m_maxArea->setScaleY(1);
    m_maxArea->removeChildren();
    m_maxArea->graphics().clear();
    m_maxArea->graphics().beginFill(0xFFFFFF, 0);
    m_maxArea->graphics().drawRect(-m_width / 2, 0, m_width, m_height);
    m_maxArea->graphics().endFill();
    m_maxArea->setX(0);
    m_maxArea->setY(0);
    // 4, 5.
    m_mainTextMinHeight = m_mainTxt->fieldHeight();
    if (!DevicePrefrence::isTablet()) {
        auto format = m_mainTxt->defaultTextFormat();
        // A size of 14 becomes 24; a missing size counts as 12 and becomes 22. The default format
        // acts on text set later, so it must be in place before setText.
        format.size = format.size.value_or(12) + 10;
        m_mainTxt->setDefaultTextFormat(format);
    }
    m_mainTxt->setText("");
    // 6.
    m_height0 = height();
}

PopMenuContenDisplay::~PopMenuContenDisplay()
{
    if (m_scroller)
        m_scroller->unLoad();
}

void PopMenuContenDisplay::addMoreHeight(double extra) { shared().extraHeight = extra; }

double PopMenuContenDisplay::restingY()
{
    // The first call fixes the current y as the resting place. setUp makes that call before it
    // builds a scroller, or a scrolled position could be taken for the resting one.
    if (!m_restY)
        m_restY = y();
    return *m_restY;
}

void PopMenuContenDisplay::setY(double value)
{
    // The scroller's move starts the content over at the top: a kept scroll survives only
    // when the place stays.
    bool moves = !m_restY || *m_restY != value;
    m_restY = value;
    if (!moves)
        return;
    if (m_scroller)
        m_scroller->setY(value);
    else
        rt::MovieClip::setY(value);
}

void PopMenuContenDisplay::removeItems()
{
    // Listeners go first, so that an item being removed can no longer answer a tap.
    m_itemSubscriptions.clear();
    for (auto const& field : m_fields)
        Obj::remove(field.get());
    m_fields.clear();
    if (m_object)
        Obj::remove(m_object.get());
    m_object = nullptr;
    for (auto const& button : m_buttons) {
        if (button)
            Obj::remove(button.get());
    }
    m_buttons.clear();
}

void PopMenuContenDisplay::setUp(std::optional<PopMenuContent> const& content)
{
    restingY();
    // 1. The scroller of the previous content lets go; its offset is kept first.
    bool hadScroller = m_scroller != nullptr;
    if (hadScroller) {
        // A clip that rests at 100 and now stands at 40 keeps an offset of -60. This has to be
        // read before y is put back below.
        shared().keptScrollOffset = y() - restingY();
        m_scroller->unLoad();
        m_scroller = nullptr;
    }
    // 2, 3.
    removeItems();
    m_contentBottom = 0;
    if (!content)
        return;
    // An offset lives on only from one content straight to the next. A call without content drops
    // the scroller, so the content after it starts at the top.
    if (content->resetScroll || !hadScroller)
        shared().keptScrollOffset = 0;
    // Calls the base class, because this class's own setY would find the resting place unchanged
    // and return without moving the clip.
    rt::MovieClip::setY(restingY());
    // 4-6.
    setMainText(*content);
    // Empty text takes no room, whatever its minimum height: with the field at y 20 and 80 high,
    // the items start at 100 with text and at 20 without.
    double position = content->mainTXT.empty() ? m_mainTxt->y() : m_mainTxt->y() + m_mainTxt->height();
    // 7.
    if ((m_object = content->displayObject)) {
        m_object->setPosition({ 0, position });
        addChild(m_object);
        position += m_object->height() + 10;
    }
    // 8, 9.
    if (content->fieldDatas) {
        position = placeFields(*content->fieldDatas, position);
        if (content->haveField)
            position += 10;
    }
    // 10, 11.
    double bottom = placeButtons(*content, position);
    m_contentBottom = bottom;
    // 12.
    buildScroller(*content, bottom);
}

void PopMenuContenDisplay::setMainText(PopMenuContent const& content)
{
    if (content.justify)
        UnicodeStatic::htmlText(*m_mainTxt, content.mainTXT, false, true, true);
    else
        UnicodeStatic::fastUnicodeOnLines(*m_mainTxt, content.mainTXT, true);
    // The drawn height is kept as a minimum only when no embedded object follows the text.
    if (!content.displayObject && m_mainTxt->fieldHeight() < m_mainTextMinHeight)
        m_mainTxt->setFieldHeight(m_mainTextMinHeight);
}

double PopMenuContenDisplay::placeFields(PopMenuFields const& fields, double position)
{
    for (std::size_t index = 0; index < fields.size(); ++index) {
        auto field = makeField(fields, index);
        field->setPosition({ 0, position });
        addChild(field);
        m_fields.push_back(field);
        position += field->height() + 10;
    }
    return position;
}

std::shared_ptr<PopFieldInterface> PopMenuContenDisplay::makeField(
    PopMenuFields const& fields, std::size_t index)
{
    unsigned kind = fields.popFieldType[index];
    std::string const& tag = fields.tagNames[index];
    // One index runs through the parallel lists of `fields`. Dates and times take their value from
    // fieldDefaultDate, the other kinds from fieldDefaults.
    if (kind == PopMenuFieldTypes::DATE) {
        auto field = make<PopFieldDate>(dateClassName);
        field->setUp(tag,
            { .date = fields.fieldDefaultDate[index],
                .persian = fields.isArabic[index],
                .directionFrame = fields.languageDirection[index],
                .colorFrame = fields.backColor[index] });
        return field;
    }
    if (kind == PopMenuFieldTypes::TIME) {
        auto field = make<PopFieldTime>(timeClassName);
        field->setUp(tag,
            { .time = fields.fieldDefaultDate[index],
                .persian = fields.isArabic[index],
                .directionFrame = fields.languageDirection[index],
                .colorFrame = fields.backColor[index] });
        return field;
    }
    // setUp does not catch this exception: fields placed before the unknown one stay, and neither
    // buttons nor a scroller are built.
    if (kind != PopMenuFieldTypes::STRING && kind != PopMenuFieldTypes::PHONE
        && kind != PopMenuFieldTypes::CLICK && kind != PopMenuFieldTypes::RadioButton)
        throw std::runtime_error(undefinedFieldType);
    auto field = make<PopField>(m_fieldClass);
    field->setUp(tag, fields.fieldDefaults[index],
        { .keyboard = fields.keyBoards[index].value_or("default"),
            .masked = fields.isPassWorld[index],
            .editable = fields.editable[index],
            .persian = fields.isArabic[index],
            .lines = fields.numLines[index],
            .colorFrame = fields.backColor[index],
            .directionFrame = fields.languageDirection[index],
            .maxCharacters = fields.maxCharacters[index],
            .cycleValues = fields.fieldDefaultBooleans[index] });
    if (kind == PopMenuFieldTypes::CLICK || kind == PopMenuFieldTypes::RadioButton) {
        // The field takes the tap as a whole, so its inner parts are not the target.
        field->setMouseChildren(false);
        field->setButtonMode(true);
        std::weak_ptr<PopField> weak = field;
        m_itemSubscriptions.add(field->addEventListener(rt::EventType::Click, [this, weak, kind](rt::Event&) {
            auto tapped = weak.lock();
            if (!tapped)
                return;
            // A click field reports itself and leaves the dialog open, since PopMenu does not
            // listen for FIELD_SELECTED. A radio button sends nothing from here.
            if (kind == PopMenuFieldTypes::CLICK)
                fieldSelected(*tapped);
            else
                tapped->switchRadioButton();
        }));
    }
    if (kind == PopMenuFieldTypes::PHONE)
        field->phoneControl = true;
    return field;
}

double PopMenuContenDisplay::placeButtons(PopMenuContent const& content, double position)
{
    m_rowStart.reset();
    m_previousFrame.reset();
    // One slot per entry is made in advance, so an index in buttonList is also an index in
    // m_buttons. Gaps and hidden entries stay null.
    m_buttons.assign(content.buttonList.size(), nullptr);
    for (std::size_t slot = 0; slot < content.buttonList.size(); ++slot) {
        auto const& entry = content.buttonList[slot];
        if (entry.isGap()) {
            position += 20;
            continue;
        }
        if (entry.isHidden())
            continue;
        // Set up before it is added, so that its look changes off the display tree.
        auto button = make<PopButton>(m_buttonClass);
        auto const& record = entry.record();
        button->setUp(entry.title(),
            { .id = rt::Value(static_cast<double>(slot)),
                .frame = slot < content.buttonsInterface.size() ? content.buttonsInterface[slot] : 1,
                .record = record,
                .pictureAddress
                = record ? std::optional<std::string>(record->buttonImage.value_or("")) : std::nullopt });
        std::weak_ptr<PopButton> weak = button;
        m_itemSubscriptions.add(button->addEventListener(rt::EventType::Click, [this, weak](rt::Event&) {
            if (auto tapped = weak.lock())
                answer(*tapped);
        }));
        // A button's y is its middle. From a position of 100, one 40 high sits at y 120 and the
        // next item starts at 150.
        button->setPosition({ 0, position + button->height() / 2 });
        addChild(button);
        position += button->height() + 10;
        m_buttons[slot] = button;
        lineUp(slot, record.get(), position);
    }
    if (!content.buttonList.empty())
        position += 20;
    return position;
}

// Runs after a button has been stacked on a line of its own. If it may join the open row, it is
// moved up and the whole row is spread anew from edge to edge.
void PopMenuContenDisplay::lineUp(std::size_t slot, PopButtonData const* record, double& position)
{
    auto const& button = m_buttons[slot];
    unsigned frame = static_cast<unsigned>(button->currentFrame());
    bool sameLine = record && record->singleLine;
    bool joins = sameLine && m_rowStart && (m_previousFrame == frame || record->ignoreButtonFrameOnLining);
    m_previousFrame = frame;
    if (!sameLine) {
        // A button without singleLine ends the row, so a later one cannot join across it.
        m_rowStart.reset();
        return;
    }
    if (!joins) {
        m_rowStart = slot;
        return;
    }
    std::size_t first = *m_rowStart;
    // Counts slots, so a gap or hidden entry inside the row keeps an empty place. A joining slot
    // comes after `first`, so the count is at least 2 and the division by count - 1 cannot be by
    // zero.
    double count = static_cast<double>(slot - first + 1);
    double width = button->width();
    // With a content width of 600 and buttons 150 wide, three share a row at x -225, 0 and 225. A
    // fourth would fill the width, so it starts a new row on the line it already has.
    if (count * width >= m_width) {
        m_rowStart = slot;
        return;
    }
    double rowY = m_buttons[first]->y();
    for (std::size_t k = first; k <= slot; ++k) {
        if (auto const& member = m_buttons[k]) {
            member->setY(rowY);
            member->setX(
                -(m_width - width) / 2 + static_cast<double>(k - first) * (m_width - width) / (count - 1));
        }
    }
    // Gives back the line the button was first stacked on: for two buttons 40 high, the first at y
    // 120, the position returns from 200 to 150.
    position = rowY + button->height() / 2 + 10;
}

void PopMenuContenDisplay::answer(PopButton const& button)
{
    rt::ValueObject values;
    for (auto const& field : m_fields)
        values.set(field->title(), field->data());
    PopMenuEvent event(PopMenuEvent::POP_BUTTON_SELECTED, button.ID, values, button.title);
    dispatchEvent(event);
}

void PopMenuContenDisplay::fieldSelected(PopFieldInterface const& field)
{
    rt::ValueObject values;
    values.set(field.title(), field.data());
    // Carries only the tapped field's value, and bubbles so that listeners above this layout can
    // hear it.
    PopMenuEvent event(
        PopMenuEvent::FIELD_SELECTED, rt::Value(field.title()), values, field.title(), { .bubbles = true });
    dispatchEvent(event);
}

double PopMenuContenDisplay::shownHeight() const { return std::min(m_contentBottom, viewportHeight()); }

double PopMenuContenDisplay::viewportHeight() const
{
    return m_fixedHeight.value_or(m_height + shared().extraHeight + m_localExtra);
}

rt::Rectangle PopMenuContenDisplay::viewport()
{
    // x is the centre line, so half the width is taken off for the left edge. The top is the
    // resting place, because y itself changes with scrolling.
    return { x() - m_width / 2, restingY(), m_width, viewportHeight() };
}

void PopMenuContenDisplay::buildScroller(PopMenuContent const& content, double bottom)
{
    // 1-4.
    m_maxArea->setScaleY(1);
    double view = viewportHeight();
    m_maxArea->setHeight(m_height - 5);
    // 5, 6. A drag anywhere on the area scrolls.
    double areaHeight = bottom <= view + 10 ? bottom : bottom + view / 2;
    // With a viewport of 500, a bottom of 505 is within the tolerance of 10 and stays, while 800
    // becomes 1050, which leaves room to pull the last items half a viewport higher. The
    // transparent fill makes the empty space between items take the drag.
    rt::Rectangle area { -m_width / 2, 0, m_width, areaHeight };
    graphics().clear();
    graphics().beginFill(0xFFFFFF, 0);
    graphics().drawRect(area.x, area.y, area.width, area.height);
    graphics().endFill();
    // 7-9.
    double offset = content.resetScroll ? 0 : shared().keptScrollOffset;
    auto self = std::static_pointer_cast<PopMenuContenDisplay>(strongReference());
    m_scroller = ScrollKivra::create(self, viewport(), area, { .activeEffect = content.resetScroll });
    if (!m_scroller)
        return;
    if (!content.resetScroll) {
        // The new scroller does not know the old scroll, so the offset kept by setUp is handed to
        // it. NAN is passed for x because only a vertical offset is kept.
        m_scroller->setPose(NAN, offset);
        m_scroller->stopFloat();
    }
    // 10.
    if (height() <= view + 10) {
        // Comes after the offset is restored, so content that fits is reset and locked even if the
        // previous content was scrolled.
        m_scroller->reset();
        m_scroller->lock();
    }
}

void PopMenuContenDisplay::updateScrollheight()
{
    // Replaces only the scroller and leaves the items alone. addMoreHeight and localHeight merely
    // store a number, which reaches a scroller here or at the next setUp.
    if (m_scroller)
        m_scroller->unLoad();
    double view = m_height + shared().extraHeight + m_localExtra;
    auto self = std::static_pointer_cast<PopMenuContenDisplay>(strongReference());
    m_scroller = ScrollKivra::create(
        self, viewport(), rt::Rectangle { -m_width / 2, 0, m_width, 10 }, { .FreeScrollOnTarget_TD = true });
    if (m_scroller && height() <= view + 10) {
        m_scroller->reset();
        m_scroller->lock();
    }
}

void PopMenuContenDisplay::update(PopMenuFields const& fields)
{
    for (std::size_t index = 0; index < fields.size(); ++index) {
        for (auto const& field : m_fields) {
            // Fields are matched by title, and the break below gives the value to the first of
            // several with the same title. Tags without a field are passed over.
            if (field->title() != fields.tagNames[index])
                continue;
            // A missing default date is passed on as an empty Value; the field is not skipped.
            if (dynamic_cast<PopFieldDate*>(field.get()))
                field->update(fields.fieldDefaultDate[index] ? rt::Value(*fields.fieldDefaultDate[index])
                                                             : rt::Value());
            else
                field->update(rt::Value(fields.fieldDefaults[index]));
            break;
        }
    }
}

}
