/*
 * Puts text into existing text fields, fits the text or the field, and can then show a picture of
 * the result instead of the live field. Each placing method prepares the field, sends the text
 * through UnicodeStatic if the arabic option is set or straight to the field if not, settles sizes
 * and records measurements, and captures last, since a picture takes the field as it stands at
 * that moment. The lastInfo values are static and shared by all fields, so a caller has to read
 * them before the next placement.
 */
#include "src/persian/TextPutter.h"

#include "src/host/AppContext.h"
#include "src/persian/StringFunctions.h"
#include "src/persian/Unicode.h"
#include "src/persian/UnicodeStatic.h"
#include "src/toolkit/CaptueBitmap.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/support/Drawing.h"

#include "platform/core/Event.h"
#include "platform/core/EventType.h"
#include "platform/core/Utf8.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

std::uint32_t TextPutter::lastInfo_numLines = 0;
double TextPutter::lastInfo_textWidth = std::nan("");
double TextPutter::lastInfo_textHeidth = std::nan("");
// Set by onTextArea alone; after the other placing methods it still holds the value of an earlier
// area.
double TextPutter::lastInfo_realTextHeight = std::nan("");
// Pixels per unit for captures whose options ask for 0 or less. It can be changed at run time and
// then applies to later captures.
double TextPutter::defaultResolution = 2;

namespace {

    // Captures of the run that let go of their pixels when they leave the display tree.
    struct Disposals {
        std::vector<std::pair<std::weak_ptr<rt::Bitmap>, rt::Subscription>> captures;
    };

    // Entries of bitmaps that are gone are cleared on each call, so the list does not grow with
    // every capture. List and listener both hold weak pointers; a strong one would keep the bitmap
    // alive. Once off the stage a capture has no pixels left, so it cannot be put back and shown
    // again.
    void disposeThisBitmap(std::shared_ptr<rt::Bitmap> const& bitmap)
    {
        auto& captures = AppContext::current().facadeState<Disposals>().captures;
        std::erase_if(captures, [](auto const& capture) { return capture.first.expired(); });
        std::weak_ptr<rt::Bitmap> weak = bitmap;
        captures.emplace_back(
            weak, bitmap->addEventListener(rt::EventType::RemovedFromStage, [weak](rt::Event&) {
                if (auto shown = weak.lock())
                    shown->setBitmapData(nullptr);
            }));
    }

    std::shared_ptr<rt::DisplayObject> childNamed(
        rt::DisplayObjectContainer const& parent, std::string_view name)
    {
        for (auto const& child : parent.children()) {
            if (child->name() == name)
                return child;
        }
        return nullptr;
    }

    // A rough test: the brackets and the word may stand anywhere, not necessarily in one tag. The
    // lambda takes unsigned char because tolower is undefined for negative values, which UTF-8
    // bytes can be in a plain char.
    bool hasColourMarkup(std::string_view text)
    {
        std::string lower(text);
        std::transform(
            lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower.find('<') != std::string::npos && lower.find('>') != std::string::npos
            && lower.find("color") != std::string::npos;
    }

    std::string spacesForLineBreaks(std::string_view text)
    {
        std::string out(text);
        std::replace(out.begin(), out.end(), '\n', ' ');
        std::replace(out.begin(), out.end(), '\r', ' ');
        return out;
    }

}

// m_txt is looked up through m_target, because the parameter has already been moved from. This
// relies on m_target being declared before m_txt. Without a clip there is no field either.
TextPutter::TextPutter(std::shared_ptr<rt::MovieClip> target)
    : m_target(std::move(target))
    , m_txt(m_target ? Obj::findThisClass<rt::TextField>(m_target.get()) : nullptr)
{
}

double TextPutter::resolution(double asked) { return asked > 0 ? asked : defaultResolution; }

void TextPutter::setLastInfo(rt::TextField const& field)
{
    lastInfo_numLines = static_cast<std::uint32_t>(field.numLines());
    lastInfo_textWidth = field.textWidth();
    lastInfo_textHeidth = field.textHeight();
}

// Finds the capture by the name that captureOnTop gives it. An old one left in place would be
// drawn into the next picture, because the whole parent is captured.
void TextPutter::removeEarlierCapture(rt::TextField& field)
{
    if (auto* parent = field.parent()) {
        if (auto earlier = childNamed(*parent, mustRemove))
            Obj::remove(earlier.get());
    }
}

void TextPutter::placeLine(rt::TextField& field, std::string_view text, ButtonTextOptions const& options)
{
    if (options.arabic)
        field.setText(UnicodeStatic::convert(text, options.useCash, options.arabicNumber));
    else
        field.setText(options.arabicNumber ? Unicode::NumberChange(text) : std::string(text));
}

// The field's parent from its origin to the field's far corner, drawn at the resolution and
// shown at its inverse over the parent's children; the field is hidden.
void TextPutter::captureOnTop(rt::TextField& field, double resolution)
{
    auto* parent = field.parent();
    if (!parent)
        return;
    auto pixels = rt::BitmapData::create((field.x() + field.width()) * resolution,
        (field.y() + field.height()) * resolution, { .transparent = true, .fillColor = 0 });
    // Without a bitmap the method leaves before the field is hidden, so the live text stays on
    // show.
    if (!pixels)
        return;
    // Example at resolution 2: a field at x 10 and 90 wide needs a bitmap of 200 pixels, which a
    // scale of 0.5 shows at 100 again. Neighbours of the field inside that area are in the picture
    // too.
    Drawing::renderer().draw(*pixels.value(), *parent,
        { .matrix = rt::Matrix(resolution, 0, 0, resolution, 0, 0), .smoothing = true });
    auto bitmap = std::make_shared<rt::Bitmap>(pixels.value(), true);
    disposeThisBitmap(bitmap);
    bitmap->setScaleX(1 / resolution);
    bitmap->setScaleY(1 / resolution);
    bitmap->setName(mustRemove);
    parent->addChild(bitmap);
    // Has to follow the drawing, as a hidden field would be missing from the picture.
    field.setVisible(false);
}

void TextPutter::OnButton(rt::TextField& field, std::string_view text, ButtonTextOptions options)
{
    double capture = resolution(options.captureResolution);
    std::string line = spacesForLineBreaks(text);
    // 2. One line, at scale 1, alone at the origin of its clip.
    field.setMultiline(false);
    field.setWordWrap(false);
    // Read before the scale is reset: a field shrunk by an earlier call keeps the width it has on
    // screen, not its larger unscaled one.
    double shownWidth = field.width();
    field.setScaleX(1);
    field.setScaleY(1);
    field.setFieldWidth(shownWidth);
    field.setX(0);
    field.setY(0);
    field.setVisible(true);
    removeEarlierCapture(field);
    placeLine(field, line, options);
    // 5. Too wide: shortened when asked, then scaled to fill the old width exactly.
    if (field.textWidth() > field.fieldWidth() - 5) {
        if (options.splitTheExtraText) {
            size_t length = rt::Utf8::decode(line).size();
            // Estimates how many characters fit from the ratio of the widths: a field of 100 with
            // text of 200 and 30 characters keeps 15. shortText may cut later than that, at a
            // blank, so the scaling below is still needed.
            auto kept
                = static_cast<unsigned>(field.fieldWidth() / field.textWidth() * static_cast<double>(length));
            line = StringFunctions::shortText(line, kept);
            // Placed from the plain line again, so conversion does not run on text that is already
            // converted.
            placeLine(field, line, options);
        }
        double oldWidth = field.fieldWidth();
        double oldHeight = field.fieldHeight();
        // Example: a field 100 wide and 30 high with text of 190 becomes 200 wide and is scaled by
        // 0.5, which shows it 100 wide again. It is then 15 high, and a y of 7.5 centres it in the
        // old height.
        field.setFieldWidth(field.textWidth() + 10);
        double scale = oldWidth / field.fieldWidth();
        field.setScaleX(scale);
        field.setScaleY(scale);
        field.setY((oldHeight - field.height()) / 2);
        field.setX(0);
    }
    setLastInfo(field);
    if (options.replaceWithBitmap)
        captureOnTop(field, capture);
}

double TextPutter::onTextArea(rt::TextField& field, std::string_view text, AreaTextOptions options)
{
    lastInfo_realTextHeight = 0;
    double capture = resolution(options.captureResolution);
    std::string html(text);
    if (options.convertSerevHTML) {
        // The field's own font size is the base for the conversion, or 12 if its format has none.
        // This runs before the link pass, so links are sought in the corrected HTML.
        int baseSize = static_cast<int>(field.defaultTextFormat().size.value_or(12));
        html = Unicode::htmlCorrect(html, options.linksColor, !options.replaceWithBitmap, baseSize);
    }
    if (options.generateLinksForURLs)
        html = StringFunctions::generateLinks(html, options.linksColor);
    CaptueBitmap::deleteCapturedBigText(field);
    field.setVisible(true);
    if (options.arabic) {
        // Remembered before the HTML is placed, since placing it may change the colour. It is put
        // back only if the HTML names no colour, so as not to paint over coloured parts.
        std::uint32_t color = field.textColor();
        UnicodeStatic::htmlText(field, html, options.useCash, true, options.align, options.splitIfToLong);
        // Cached HTML made in a field of another colour shows this field's colour.
        if (!hasColourMarkup(html))
            field.setTextColor(color);
    } else {
        field.setText(html);
    }
    // 6. Trailing empty lines count towards the lines, not towards the real height.
    auto first = field.lineMetrics(0);
    double lineHeight = first ? first->height() : 0;
    double descent = first ? first->descent : 0;
    std::u32string shown = field.content().text();
    size_t trailingBreaks = 0;
    while (trailingBreaks < shown.size() && shown[shown.size() - 1 - trailingBreaks] == U'\r')
        ++trailingBreaks;
    // The min keeps the unsigned subtraction from going below zero. With 5 lines, 2 of them
    // trailing breaks, 3 remain, and at a line height of 20 the real height is 60. The first
    // line's height stands for all.
    size_t realLines = field.numLines() - std::min(field.numLines(), trailingBreaks);
    lastInfo_realTextHeight = lineHeight * static_cast<double>(realLines);
    setLastInfo(field);
    double width = field.textWidth();
    field.setFieldHeight(field.textHeight() + 20);
    double vertical = options.VerticalAlign_verticalHeight;
    // A vertical height asks for a capture by itself, even without replaceWithBitmap, because it
    // is the strip that gets moved and not the field. For a height of 100, a real height of 60 and
    // a descent of 4, y is 20 - 4 = 16.
    if (options.replaceWithBitmap || vertical != 0) {
        auto strip = CaptueBitmap::captureBigTextFields(field, capture);
        if (strip)
            disposeThisBitmap(strip);
        if (strip && vertical != 0)
            strip->setY((vertical - lastInfo_realTextHeight) / 2 - descent);
    }
    return width;
}

// Grows the field to its text and uses neither the cache nor justified lines.
void TextPutter::OnBigField(rt::TextField& field, std::string_view text, BigFieldTextOptions options)
{
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setVisible(true);
    if (options.arabic)
        UnicodeStatic::htmlText(field, text, false, true, false);
    else
        field.setText(text);
    field.setFieldHeight(field.textHeight() + 20);
    setLastInfo(field);
    if (options.captureBitmap)
        captureOnTop(field, resolution(options.captureResolution));
}

void TextPutter::onStaticArea(rt::TextField& field, std::string_view text, StaticAreaTextOptions options)
{
    field.setMultiline(true);
    field.setWordWrap(true);
    field.setVisible(true);
    removeEarlierCapture(field);
    // The area has a fixed size: its height is saved here and set again once the text is in,
    // whatever placing the text did to it, and before the capture, which is sized by the field.
    double height = field.fieldHeight();
    if (options.arabic)
        UnicodeStatic::htmlText(field, text, options.useCash, true, options.justify);
    else
        field.setText(text);
    field.setFieldHeight(height);
    setLastInfo(field);
    if (options.replaceWithBitmap)
        captureOnTop(field, resolution(options.captureResolution));
}

}
