/*
 * Turns a parsed artwork document into symbols whose timelines hold a placement for each frame a
 * child covers. Control runs from read() to readSymbol() for a symbol and on to readInstance() for
 * its children, which yields a factory rather than an object, so display objects come into being
 * only when a factory is called. The attribute helpers throw ReadError, which readSymbol()
 * catches, while the member functions report failure through Result. Two things carry over from
 * symbol to symbol: the count of entries spent and the cache of decoded pictures.
 */
#include "platform/artwork/ArtworkReader.h"

#include "platform/core/Number.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

namespace rt {

namespace {

    // Thrown inside the reader only; read() turns it into the error of its result.
    struct ReadError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Counts frames and placements against the library's budget.
    void spend(long& spent, int entries)
    {
        // The entries are added before the test, and a sum of exactly maxEntries still passes. A
        // symbol of 10,000 frames costs 10,000 and a child shown throughout costs 10,000 more, so
        // 199 such children reach 2,000,000 and the next one throws.
        spent += entries;
        if (spent > ArtworkReader::maxEntries)
            throw ReadError("the library asks for more than " + std::to_string(ArtworkReader::maxEntries)
                + " frames and placements in all");
    }

    // Describes an element for error messages. The name is added only when the attribute is
    // present, so a nameless element is still identified by its kind.
    std::string where(XmlElement const& element)
    {
        auto name = element.attribute("name");
        return "<" + element.name + (name ? " name=\"" + std::string(*name) + "\"" : std::string()) + ">";
    }

    // No value means the attribute is absent. Text that does not give a finite number throws, so a
    // typing error is not mistaken for a missing attribute.
    std::optional<double> number(XmlElement const& element, std::string_view key)
    {
        auto text = element.attribute(key);
        if (!text)
            return std::nullopt;
        double value = toNumber(*text);
        if (!std::isfinite(value))
            throw ReadError(where(element) + ": attribute " + std::string(key) + " is not a number: \""
                + std::string(*text) + "\"");
        return value;
    }

    // The fallback stands in for an absent attribute only; a malformed one still throws.
    double number(XmlElement const& element, std::string_view key, double fallback)
    {
        return number(element, key).value_or(fallback);
    }

    // The upper limit of 1,000,000 keeps the cast to int in range. The fallback goes through the
    // same checks as a value that was read.
    int wholeNumber(XmlElement const& element, std::string_view key, int fallback)
    {
        double value = number(element, key, fallback);
        if (value != std::floor(value) || value < 0 || value > 1e6)
            throw ReadError(
                where(element) + ": attribute " + std::string(key) + " must be a whole number from 0");
        return static_cast<int>(value);
    }

    // A frame number from 1 to ArtworkReader::maxFrames.
    int frameNumber(XmlElement const& element, std::string_view key, int fallback)
    {
        // The range is checked on the double, before the cast: 0, 2.5 and 10001 all throw.
        double value = number(element, key, fallback);
        if (value != std::floor(value) || value < 1 || value > ArtworkReader::maxFrames)
            throw ReadError(where(element) + ": attribute " + std::string(key)
                + " must be a frame number from 1 to " + std::to_string(ArtworkReader::maxFrames));
        return static_cast<int>(value);
    }

    // Only the exact spellings count: "True" or "1" throws instead of passing for false.
    std::optional<bool> flag(XmlElement const& element, std::string_view key)
    {
        auto text = element.attribute(key);
        if (!text)
            return std::nullopt;
        if (*text == "true")
            return true;
        if (*text == "false")
            return false;
        throw ReadError(where(element) + ": attribute " + std::string(key) + " must be true or false");
    }

    // "#RRGGBB", "0xRRGGBB" or a decimal number.
    std::optional<uint32_t> colour(XmlElement const& element, std::string_view key)
    {
        auto text = element.attribute(key);
        if (!text)
            return std::nullopt;
        // "#FF8000" becomes "0xFF8000", which is 16744448. The limit of 0xFFFFFF leaves no room
        // for an alpha byte, so opacity comes from attributes of its own, such as fillAlpha.
        std::string spelled(*text);
        if (!spelled.empty() && spelled[0] == '#')
            spelled = "0x" + spelled.substr(1);
        double value = toNumber(spelled);
        if (!std::isfinite(value) || value < 0 || value > 0xFFFFFF)
            throw ReadError(where(element) + ": attribute " + std::string(key) + " is not a colour: \""
                + std::string(*text) + "\"");
        return static_cast<uint32_t>(value);
    }

    // An absent attribute and an empty one look the same to the caller, which is how an empty
    // symbol name counts as a missing one.
    std::string text(XmlElement const& element, std::string_view key)
    {
        auto value = element.attribute(key);
        return value ? std::string(*value) : std::string();
    }

    // Both ends are inclusive and count from 1, so 2-7 covers 7 - 2 + 1 = 6 frames.
    struct FrameSpan {
        int first;
        int last;
    };

    // "3" or "2-7"; none when the attribute is absent.
    std::optional<FrameSpan> frameSpan(XmlElement const& element)
    {
        auto spelled = element.attribute("frames");
        if (!spelled)
            return std::nullopt;
        std::string_view span = *spelled;
        auto dash = span.find('-');
        double first = toNumber(span.substr(0, dash));
        // Without a dash both ends are the same number: "3" gives 3 to 3, while "2-7" splits into
        // 2 and 7.
        double last = dash == std::string_view::npos ? first : toNumber(span.substr(dash + 1));
        // The first two tests are negated comparisons so that NaN, which compares false with
        // everything, is refused too. "7-2" fails the second test, and the limit on the last frame
        // also bounds the first.
        if (!(first >= 1) || !(last >= first) || first != std::floor(first) || last != std::floor(last)
            || last > ArtworkReader::maxFrames)
            throw ReadError(where(element) + ": frames must be a frame number or a range like 2-7, not \""
                + std::string(span) + "\"");
        return FrameSpan { static_cast<int>(first), static_cast<int>(last) };
    }

    // Reads the placement attributes an element or key gives, over `base`.
    Placement placementOver(XmlElement const& element, Placement base)
    {
        // An absent attribute keeps the value of `base`, so a key that gives only x leaves the
        // rest as it was. The instance index is not touched here and passes through unchanged.
        base.x = number(element, "x", base.x);
        base.y = number(element, "y", base.y);
        base.scaleX = number(element, "scaleX", base.scaleX);
        base.scaleY = number(element, "scaleY", base.scaleY);
        base.rotation = number(element, "rotation", base.rotation);
        base.alpha = number(element, "alpha", base.alpha);
        base.visible = flag(element, "visible").value_or(base.visible);
        return base;
    }

    // t is 0 at `from` and 1 at `to`. Visibility and the instance index come from `from` and do
    // not blend. Rotation is mixed as a plain number, not along the shorter turn: from 350 to 10
    // it passes 180 at t = 0.5.
    Placement interpolate(Placement const& from, Placement const& to, double t)
    {
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        Placement result = from;
        result.x = mix(from.x, to.x);
        result.y = mix(from.y, to.y);
        result.scaleX = mix(from.scaleX, to.scaleX);
        result.scaleY = mix(from.scaleY, to.scaleY);
        result.rotation = mix(from.rotation, to.rotation);
        result.alpha = mix(from.alpha, to.alpha);
        return result;
    }

    // Both lastFrameMentioned() and readSymbol() rely on this list. A kind added here also needs a
    // branch in readInstance(), whose final else takes whatever is left for a nested instance.
    bool isKindOfChild(std::string const& name)
    {
        return name == "shape" || name == "text" || name == "picture" || name == "instance";
    }

    // The highest frame any part of the symbol mentions.
    int lastFrameMentioned(XmlElement const& symbol)
    {
        // On a symbol "frames" is a count, on a child it is a span. The count is a minimum: 5
        // frames with a child at 2-7 give 7. A child without a span adds nothing, because it later
        // fills whatever length comes out.
        int last = frameNumber(symbol, "frames", 1);
        for (XmlElement const& child : symbol.children) {
            if (child.name == "label" || child.name == "action")
                last = std::max(last, frameNumber(child, "frame", 1));
            if (!isKindOfChild(child.name))
                continue;
            if (auto span = frameSpan(child))
                last = std::max(last, span->last);
        }
        return last;
    }

    // Fill and line style are set before the geometry and undone after it. The primitives of a
    // shape share one Graphics, so without that a rect with no fill could pick up the style of the
    // one before it.
    void drawPrimitive(Graphics& graphics, XmlElement const& element)
    {
        auto fill = colour(element, "fill");
        if (fill)
            graphics.beginFill(*fill, number(element, "fillAlpha", 1));
        // The "line" attribute is the thickness, and its presence turns the stroke on. A line
        // element needs it as well, since otherwise no line style is set for it.
        if (auto thickness = number(element, "line")) {
            graphics.lineStyle(*thickness,
                { .color = colour(element, "lineColor").value_or(0),
                    .alpha = number(element, "lineAlpha", 1) });
        }
        double x = number(element, "x", 0), y = number(element, "y", 0);
        if (element.name == "rect") {
            graphics.drawRect(x, y, number(element, "width", 0), number(element, "height", 0));
        } else if (element.name == "roundRect") {
            // The ellipse height is passed on as an optional, so drawRoundRect() can tell an
            // absent height from a height of 0.
            graphics.drawRoundRect(x, y, number(element, "width", 0), number(element, "height", 0),
                number(element, "ellipse", 0), number(element, "ellipseHeight"));
        } else if (element.name == "circle") {
            graphics.drawCircle(x, y, number(element, "radius", 0));
        } else if (element.name == "ellipse") {
            graphics.drawEllipse(x, y, number(element, "width", 0), number(element, "height", 0));
        } else if (element.name == "line") {
            graphics.moveTo(number(element, "x1", 0), number(element, "y1", 0));
            graphics.lineTo(number(element, "x2", 0), number(element, "y2", 0));
        } else {
            throw ReadError(
                where(element) + ": a shape holds rect, roundRect, circle, ellipse and line elements");
        }
        if (fill)
            graphics.endFill();
        graphics.clearLineStyle();
    }

    // Key children belong to the timeline and are read by readSymbol(); passed on to
    // drawPrimitive() they would end in its error for unknown elements.
    std::shared_ptr<Graphics const> readShape(XmlElement const& element)
    {
        auto graphics = std::make_shared<Graphics>();
        for (XmlElement const& child : element.children) {
            if (child.name != "key")
                drawPrimitive(*graphics, child);
        }
        return graphics;
    }

    // Holds what the XML said about a text field, so that makeTextField() can build any number of
    // fields after the XML tree is gone.
    struct TextSetup {
        TextFormat format;
        double width { 100 };
        double height { 100 };
        bool multiline { false };
        bool wordWrap { false };
        bool selectable { true };
        bool html { false };
        bool password { false };
        bool border { false };
        bool background { false };
        uint32_t borderColor { 0 };
        uint32_t backgroundColor { 0xFFFFFF };
        std::size_t maxChars { 0 };
        TextFieldType type { TextFieldType::Dynamic };
        TextFieldAutoSize autoSize { TextFieldAutoSize::None };
        std::string content;
    };

    TextSetup readText(XmlElement const& element)
    {
        TextSetup setup;
        // The format starts from the defaults, and an attribute that is present replaces just its
        // own setting.
        setup.format = TextFormat::defaults();
        if (auto font = element.attribute("font"))
            setup.format.font = std::string(*font);
        if (auto size = number(element, "size"))
            setup.format.size = *size;
        if (auto color = colour(element, "color"))
            setup.format.color = *color;
        if (auto bold = flag(element, "bold"))
            setup.format.bold = *bold;
        if (auto italic = flag(element, "italic"))
            setup.format.italic = *italic;
        if (auto underline = flag(element, "underline"))
            setup.format.underline = *underline;
        if (auto leading = number(element, "leading"))
            setup.format.leading = *leading;
        if (auto align = element.attribute("align")) {
            // An unknown name leaves the alignment unset, which the next test turns into an error.
            // When the attribute is absent this block is skipped and the default alignment stays.
            setup.format.align = textAlignFromName(*align);
            if (!setup.format.align)
                throw ReadError(where(element) + ": align is left, right, center or justify");
        }
        setup.width = number(element, "width", setup.width);
        setup.height = number(element, "height", setup.height);
        setup.multiline = flag(element, "multiline").value_or(false);
        setup.wordWrap = flag(element, "wordWrap").value_or(false);
        setup.selectable = flag(element, "selectable").value_or(true);
        setup.html = flag(element, "html").value_or(false);
        setup.password = flag(element, "password").value_or(false);
        setup.border = flag(element, "border").value_or(false);
        setup.background = flag(element, "background").value_or(false);
        setup.borderColor = colour(element, "borderColor").value_or(0);
        setup.backgroundColor = colour(element, "backgroundColor").value_or(0xFFFFFF);
        setup.maxChars = static_cast<std::size_t>(wholeNumber(element, "maxChars", 0));
        std::string type = text(element, "type");
        if (type == "input")
            setup.type = TextFieldType::Input;
        else if (!type.empty() && type != "dynamic")
            throw ReadError(where(element) + ": type is dynamic or input");
        // An absent attribute arrives as an empty string, which has its own entry here, so leaving
        // autoSize out is no error while an unknown word is.
        static const std::map<std::string, TextFieldAutoSize> autoSizes { { "", TextFieldAutoSize::None },
            { "none", TextFieldAutoSize::None }, { "left", TextFieldAutoSize::Left },
            { "center", TextFieldAutoSize::Center }, { "right", TextFieldAutoSize::Right } };
        auto autoSize = autoSizes.find(text(element, "autoSize"));
        if (autoSize == autoSizes.end())
            throw ReadError(where(element) + ": autoSize is none, left, center or right");
        setup.autoSize = autoSize->second;
        setup.content = element.text;
        return setup;
    }

    // The content goes in last, once the format, size, wrapping and type are in place. The html
    // flag decides which setter receives it.
    std::shared_ptr<DisplayObject> makeTextField(TextSetup const& setup)
    {
        auto field = std::make_shared<TextField>();
        field->setDefaultTextFormat(setup.format);
        field->setFieldWidth(setup.width);
        field->setFieldHeight(setup.height);
        field->setMultiline(setup.multiline);
        field->setWordWrap(setup.wordWrap);
        field->setSelectable(setup.selectable);
        field->setDisplayAsPassword(setup.password);
        field->setBorder(setup.border);
        field->setBorderColor(setup.borderColor);
        field->setBackground(setup.background);
        field->setBackgroundColor(setup.backgroundColor);
        field->setMaxChars(setup.maxChars);
        field->setType(setup.type);
        field->setAutoSize(setup.autoSize);
        if (setup.html)
            field->setHtmlText(setup.content);
        else
            field->setText(setup.content);
        return field;
    }

    // Picture paths stay inside the picture folder: relative, without "..".
    bool isInsideFolder(std::filesystem::path const& path)
    {
        // The root name is tested separately because a Windows path such as C:a.png has a drive
        // but does not count as absolute.
        if (path.empty() || path.is_absolute() || path.has_root_name())
            return false;
        // Whole path parts are compared: "a/../b.png" is refused although it would end up inside
        // the folder, while "a..b.png" passes.
        return std::none_of(path.begin(), path.end(), [](auto const& part) { return part == ".."; });
    }

}

ArtworkReader::ArtworkReader(std::filesystem::path pictureFolder, PlaceSymbol placeSymbol)
    : m_pictureFolder(std::move(pictureFolder))
    , m_placeSymbol(std::move(placeSymbol))
{
}

// The first error ends the read and discards the symbols already finished. Symbols come back in
// document order. The entry count is not reset, so a second call on the same reader goes on from
// the first one's total.
Result<std::vector<ArtworkSymbol>, std::string> ArtworkReader::read(XmlElement const& root)
{
    if (root.name != "artwork")
        return fail(std::string("an artwork library starts with <artwork>, not <" + root.name + ">"));
    std::vector<ArtworkSymbol> symbols;
    for (XmlElement const& element : root.children) {
        if (element.name != "symbol")
            return fail("<artwork> holds only <symbol> elements, not <" + element.name + ">");
        auto symbol = readSymbol(element);
        if (!symbol)
            return fail(symbol.error());
        symbols.push_back(std::move(symbol).value());
    }
    return symbols;
}

Result<ArtworkSymbol, std::string> ArtworkReader::readSymbol(XmlElement const& element)
{
    ArtworkSymbol symbol { .name = text(element, "name"),
        .className = text(element, "class"),
        .timeline = std::make_shared<Timeline>(),
        .nestedSymbols = {} };
    if (symbol.name.empty())
        return fail(std::string("a <symbol> needs a name"));
    try {
        // The length must be known before any child is placed: a child without a span covers the
        // whole symbol, including frames that only a later element mentions.
        int totalFrames = lastFrameMentioned(element);
        // The frames are charged before the timeline is made to hold them, so a library over its
        // budget fails before that memory is asked for.
        spend(m_entries, totalFrames);
        symbol.timeline->ensureFrames(totalFrames);
        int depth = 0;
        for (XmlElement const& child : element.children) {
            if (child.name == "label") {
                symbol.timeline->addLabel(text(child, "name"), frameNumber(child, "frame", 1));
            } else if (child.name == "action") {
                symbol.timeline->addAction(frameNumber(child, "frame", 1), text(child, "name"));
            } else if (isKindOfChild(child.name)) {
                // Depth counts the placed children from 0 in document order, so a later child gets
                // a higher depth. Labels and actions use up none.
                auto instance = readInstance(child, depth++, symbol);
                if (!instance)
                    return fail(instance.error());
                int index = symbol.timeline->addInstance(std::move(instance).value());

                // Keys hold until the next key; a key marked tween="linear" is reached smoothly.
                FrameSpan span = frameSpan(child).value_or(FrameSpan { 1, totalFrames });
                spend(m_entries, span.last - span.first + 1);
                // The child itself serves as the first key, at the start of its span. The list is
                // therefore never empty and keys.back() below is valid. The pointers refer into
                // the XML tree, which does not change while it is read.
                std::vector<std::pair<int, XmlElement const*>> keys { { span.first, &child } };
                for (XmlElement const& key : child.children) {
                    if (key.name != "key")
                        continue;
                    int frame = frameNumber(key, "frame", 1);
                    // Frames must rise strictly, which keeps the tween's division below from
                    // dividing by zero. A key on the child's first frame is refused, and so is a
                    // key without a frame, since it reads as frame 1.
                    if (frame <= keys.back().first || frame > span.last)
                        throw ReadError(where(child) + ": keys need rising frames inside the child's frames");
                    keys.push_back({ frame, &key });
                }
                std::vector<Placement> placed;
                // Placements build on one another: a child at x 10, y 5 with a key giving only x
                // 40 yields 10, 5 and then 40, 5.
                Placement current { .instance = index };
                for (auto const& [frame, key] : keys) {
                    current = placementOver(*key, current);
                    placed.push_back(current);
                }
                std::size_t k = 0;
                for (int frame = span.first; frame <= span.last; ++frame) {
                    // Moves on to the latest key at or before this frame, so a key's own frame
                    // gets exactly that key's placement.
                    while (k + 1 < keys.size() && keys[k + 1].first <= frame)
                        ++k;
                    Placement placement = placed[k];
                    // The tween mark is looked up on the key being approached, not on the one
                    // being left. With x 0 at frame 1 and x 100 at frame 5, frame 3 gives t = 2 /
                    // 4 = 0.5 and x 50. At frame 5 k has already moved on, so t stays below 1.
                    if (k + 1 < keys.size() && text(*keys[k + 1].second, "tween") == "linear") {
                        double t = double(frame - keys[k].first) / (keys[k + 1].first - keys[k].first);
                        placement = interpolate(placed[k], placed[k + 1], t);
                    }
                    symbol.timeline->place(frame, placement);
                }
            } else {
                throw ReadError("symbol " + symbol.name + ": unknown element <" + child.name + ">");
            }
        }
    } catch (ReadError const& error) {
        // The helpers' messages name the element but not the symbol around it, so that is added
        // here.
        return fail("symbol " + symbol.name + ": " + error.what());
    }
    return symbol;
}

// The captures are evaluated now, so a bad attribute or unreadable picture stops the read instead
// of surfacing at placement. Each call of `create` for a shape, text or picture then makes a new
// object from what was captured.
Result<Timeline::Instance, std::string> ArtworkReader::readInstance(
    XmlElement const& element, int depth, ArtworkSymbol& symbol)
{
    Timeline::Instance instance { .name = text(element, "name"), .depth = depth, .create = {} };
    if (element.name == "shape") {
        instance.create = [graphics = readShape(element)] {
            auto shape = std::make_shared<Shape>();
            // The closure holds the drawing as a shared pointer to const: copying the factory does
            // not copy the drawing, and each Shape fills its own Graphics from it.
            shape->graphics().copyFrom(*graphics);
            return std::static_pointer_cast<DisplayObject>(shape);
        };
    } else if (element.name == "text") {
        instance.create = [setup = readText(element)] { return makeTextField(setup); };
    } else if (element.name == "picture") {
        auto bitmap = readPicture(text(element, "src"));
        if (!bitmap)
            return fail(where(element) + ": " + bitmap.error());
        instance.create = [data = bitmap.value(), smoothing = flag(element, "smoothing").value_or(false)] {
            return std::static_pointer_cast<DisplayObject>(std::make_shared<Bitmap>(data, smoothing));
        };
    } else {
        std::string nested = text(element, "symbol");
        if (nested.empty())
            return fail(where(element) + ": an instance names its symbol");
        // The name is recorded without being looked up, so a symbol may nest one that stands later
        // in the document. It is added once per instance and can therefore appear more than once.
        symbol.nestedSymbols.push_back(nested);
        // The callback is copied into the closure instead of being reached through `this`, so the
        // factory does not depend on the reader staying alive.
        instance.create = [place = m_placeSymbol, nested] { return place(nested); };
    }
    return instance;
}

// The cache key is the path as spelled in the document. A picture is stored only after every step
// has succeeded, so a hit needs no further checks.
Result<std::shared_ptr<BitmapData>, std::string> ArtworkReader::readPicture(std::string_view source)
{
    if (auto known = m_pictures.find(source); known != m_pictures.end())
        return known->second;
    std::filesystem::path relative(source);
    if (!isInsideFolder(relative))
        return fail("picture paths are relative to the library's folder and stay inside it: \""
            + std::string(source) + "\"");
    // The test above looks at the spelling alone and cannot see links. This one asks where the
    // file really lies, and it has to come before the read.
    if (!FileRoots::isReallyInside(m_pictureFolder, m_pictureFolder / relative))
        return fail(
            "picture \"" + std::string(source) + "\" leads out of the library's folder through a link");
    auto bytes = Files::read(m_pictureFolder / relative);
    if (!bytes)
        return fail("cannot read picture \"" + std::string(source) + "\"");
    auto image = ImageCodec::decode(bytes.value());
    if (!image)
        return fail("picture \"" + std::string(source) + "\" is not a readable PNG or JPEG");
    auto created = BitmapData::create(image->width, image->height);
    if (!created)
        return fail("picture \"" + std::string(source) + "\": " + BitmapData::describe(created.error()));
    auto bitmap = created.value();
    uint32_t* pixels = bitmap->data();
    // The decoded image has four bytes per pixel in the order red, green, blue, alpha, so pixel i
    // starts at i * 4. Both sides are widened before they are multiplied.
    for (std::size_t i = 0, count = std::size_t(image->width) * std::size_t(image->height); i < count; ++i) {
        uint8_t const* rgba = &image->rgba[i * 4];
        // The bytes are packed with alpha on top before premultiplying: 255, 128, 0, 255 becomes
        // 0xFFFF8000.
        pixels[i] = premultiply(
            uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2]);
    }
    // The loop wrote through a raw pointer, past the bitmap's own methods, so touch() follows the
    // last write.
    bitmap->touch();
    m_pictures.emplace(std::string(source), bitmap);
    return bitmap;
}

}
