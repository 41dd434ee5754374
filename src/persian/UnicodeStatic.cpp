/*
 * Puts text through one shared shaper and keeps the finished results in a map backed by a named
 * local store. The caching calls build an id from the text and whatever alters its result, look it
 * up, and on a miss shape the text and save it. A save changes the map in memory and starts a
 * timer; the whole map is written out when the timer fires, the app is deactivated, the store is
 * switched or the state is destroyed. All of this works on one State, reached through the current
 * app context and completed on first use.
 */
#include "src/persian/UnicodeStatic.h"

#include "src/host/AppContext.h"
#include "src/persian/StringFunctions.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"
#include "platform/core/ValueObject.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/io/LocalStores.h"

#include <algorithm>

namespace app {

bool UnicodeStatic::deactiveConvertor = false;
bool UnicodeStatic::detectArabicScript = false;

namespace {

    // Stands in the field while its format and markup are read, then gives way to the real HTML.
    constexpr char const* placeholder = "QRTalvin";

    // The search resumes behind each replacement, so a replacement that contains the pattern is
    // not replaced again and the loop ends. The pattern must not be empty, because an empty one is
    // found at every position.
    std::string replaceAll(std::string text, std::string_view pattern, std::string_view replacement)
    {
        for (size_t at = text.find(pattern); at != std::string::npos;
             at = text.find(pattern, at + replacement.size()))
            text.replace(at, pattern.size(), replacement);
        return text;
    }

    // Every option that changes a result is part of its id, and the whole text ends it, so two
    // texts or two placements that differ anywhere never share an entry.
    std::string textID(
        std::string_view kind, rt::TextField const& field, std::string_view options, std::string_view text)
    {
        // A missing size counts as 12 and a missing font as empty text, while bold has three
        // outcomes: true, false and null when unset.
        rt::TextFormat const& format = field.defaultTextFormat();
        std::string id;
        id.reserve(text.size() + 64);
        id += kind;
        id += ',';
        id += rt::numberToText(field.fieldWidth());
        id += ',';
        id += rt::numberToText(format.size.value_or(12));
        id += ',';
        id += format.font.value_or("");
        id += format.bold ? (*format.bold ? "true" : "false") : "null";
        id += ',';
        id += options;
        id += ',';
        id += text;
        return id;
    }

    // The field every `convert` id is formed with: a new field with the platform's defaults.
    rt::TextField const& defaultField()
    {
        // Built on the first call and constant from then on, so `convert` ids differ just in the
        // digit flag and the text.
        static const rt::TextField field;
        return field;
    }

}

// Looked up on every call instead of being kept in a static, so it follows whichever context is
// current.
UnicodeStatic::State& UnicodeStatic::state() { return AppContext::current().facadeState<State>(); }

// The shaper and the store are checked separately because clearMyTemp drops the store alone; the
// next call then reopens it and keeps the shaper.
UnicodeStatic::State& UnicodeStatic::firstSetUp()
{
    State& current = state();
    if (!current.uni)
        current.uni = std::make_unique<Unicode>();
    if (!current.tempStrings)
        openStore(current);
    return current;
}

void UnicodeStatic::openStore(State& current)
{
    current.tempStrings = AppContext::current().stores().open(current.tempID);
    // writeOut stores the whole map, so entries left from the previous store would end up in this
    // one.
    current.cache.clear();
    current.readings.clear();
    rt::Value const& stored = current.tempStrings->get(cacheEntry);
    if (!stored.isObject()) {
        // Undefined is the normal state of a store with no saved cache, so it is not reported.
        if (!stored.isUndefined())
            rt::trace(
                "UnicodeStatic: the shaped-text cache of", current.tempID, "is not a map; starting empty");
        return;
    }
    rt::ValueObject const& entries = stored.asObject();
    current.cache.reserve(entries.size());
    for (size_t index = 0; index < entries.size(); ++index) {
        rt::Value const& value = entries.valueAt(index);
        // Values that are not text are skipped here and disappear from the store at the next
        // write, which replaces the entry.
        if (value.isText())
            current.cache.emplace(entries.keyAt(index), value.asText());
    }
}

void UnicodeStatic::setID(std::string_view newID)
{
    State& current = state();
    // Entries still waiting go to the store they were made for.
    writePending(current);
    current.tempID = std::string(newID);
    // This destroys the previous shaper, so a reference taken from shaper() before the call must
    // not be used afterwards.
    current.uni = std::make_unique<Unicode>();
    openStore(current);
}

std::string const& UnicodeStatic::tempID() { return state().tempID; }

Unicode& UnicodeStatic::shaper() { return *firstSetUp().uni; }

// With shaping on this is false for every text. With shaping off it is true, unless detection is
// on and the text looks Persian.
bool UnicodeStatic::bypasses(std::string_view text)
{
    return deactiveConvertor && (!detectArabicScript || !StringFunctions::isPersian(text));
}

// An empty value or the text "undefined" counts as a miss, so it is shaped again. The pointer
// leads into the map: it survives the insertion of other entries, but not a clearing of the map.
std::string const* UnicodeStatic::cached(std::string const& id)
{
    State& current = firstSetUp();
    auto found = current.cache.find(id);
    if (found == current.cache.end() || found->second.empty() || found->second == "undefined")
        return nullptr;
    return &found->second;
}

void UnicodeStatic::saveStringOnID(std::string const& id, std::string value)
{
    State& current = firstSetUp();
    // Assigns over an existing entry, since cached() reports unusable values as misses and those
    // have to be replaced.
    current.cache.insert_or_assign(id, std::move(value));
    scheduleWrite(current);
}

void UnicodeStatic::scheduleWrite(State& current)
{
    auto& context = AppContext::current();
    double const now = context.loop().now();
    // No active timer means that this is the first entry since the last write, so the latest write
    // time is counted from here.
    if (!current.pendingWrite.isActive())
        current.firstUnwrittenAt = now;
    // Each new entry restarts the quiet time, but never past the latest time. With the first entry
    // at 0 and another at 9800, the delay is min(500, 200) = 200, so the write still comes at
    // 10000.
    double const delay = std::min(writeQuietMs, current.firstUnwrittenAt + writeLatestMs - now);
    current.pendingWrite = context.loop().setTimeout(std::max(0.0, delay), [] {
        State& pending = state();
        // Cleared before writing, so the next save begins a new batch with its own start time.
        pending.pendingWrite = {};
        writeOut(pending);
    });
    // Registered once and kept for later batches; it does nothing when no write is waiting.
    if (!current.deactivateWatch.isActive())
        current.deactivateWatch = context.stage().addEventListener(
            rt::EventType::Deactivate, [](rt::Event&) { writePending(state()); });
}

// An active timer is the sign that entries are unwritten. It is dropped before the write so that
// the same map is not written a second time.
void UnicodeStatic::writePending(State& current)
{
    if (!current.pendingWrite.isActive())
        return;
    current.pendingWrite = {};
    writeOut(current);
}

UnicodeStatic::State::~State()
{
    // Passes itself on, so no lookup through the context is needed while the state is being
    // destroyed.
    if (pendingWrite.isActive())
        writeOut(*this);
}

// A failed write leaves the entries in memory for the run.
void UnicodeStatic::writeOut(State& current)
{
    if (!current.tempStrings)
        return;
    // The stored entry is replaced as a whole, so whatever has left the map also leaves the store.
    rt::ValueObject entries;
    for (auto const& [id, value] : current.cache)
        entries.set(id, rt::Value(value));
    auto written = current.tempStrings->write(cacheEntry, rt::Value(std::move(entries)));
    if (!written)
        rt::trace("UnicodeStatic: could not write the shaped-text cache", current.tempID);
}

std::string UnicodeStatic::convert(std::string_view text, bool useCash, bool arabicNumber)
{
    // Bypassed text comes back unchanged, digits included, even when `arabicNumber` is set.
    if (bypasses(text))
        return std::string(text);
    if (text.empty())
        return {};
    std::string id;
    if (useCash) {
        id = textID("convert", defaultField(), arabicNumber ? "1" : "0", text);
        if (std::string const* hit = cached(id))
            return *hit;
    }
    std::string shaped = shaper().toUnicode(text);
    // Digits are exchanged after shaping and before saving, so the cached value already has them;
    // that is why the flag is part of the id.
    if (arabicNumber)
        shaped = Unicode::NumberChange(shaped);
    if (useCash)
        saveStringOnID(id, shaped);
    return shaped;
}

std::string UnicodeStatic::correctHTMLS(std::string_view text)
{
    return replaceAll(replaceAll(std::string(text), "[[", "<"), "]]", ">");
}

// Fills the field with one-character lines until they overflow, then takes off the line that did.
// If five lines fit, the loop stops at six and returns 5; if not even one fits, the result is 0.
// The field's text is lost, so this must run before the real text is placed.
std::uint32_t UnicodeStatic::linesThatFit(rt::TextField& field)
{
    field.setText("-");
    while (field.textHeight() <= field.fieldHeight())
        field.appendText("\n-");
    return static_cast<std::uint32_t>(field.numLines() - 1);
}

// The text in the field's own format, and that format, with the alignment turned, kept for
// what is put into the field later.
void UnicodeStatic::placeUnshaped(rt::TextField& field, std::string const& html, bool justify)
{
    field.setText(placeholder);
    rt::TextFormat format = field.textFormat(0, field.length());
    // The field's own markup surrounds the placeholder, so the HTML put in its place inherits that
    // formatting.
    field.setHtmlText(replaceAll(field.htmlText(), placeholder, html));
    rt::TextAlign align = format.align.value_or(rt::TextAlign::Left);
    // Centred text stays centred in both modes. Otherwise `justify` gives justified text, and
    // without it right alignment becomes left.
    if (justify && align != rt::TextAlign::Center)
        format.align = rt::TextAlign::Justify;
    else if (align == rt::TextAlign::Right)
        format.align = rt::TextAlign::Left;
    field.setDefaultTextFormat(format);
}

// A reading is used only for the same HTML read with the same default format, which is all
// that setHtmlText depends on.
void UnicodeStatic::placeCached(rt::TextField& field, std::string const& id, std::string const& html)
{
    State& current = state();
    auto found = current.readings.find(id);
    if (found != current.readings.end() && found->second.html == html
        && found->second.defaultFormat == field.defaultTextFormat()) {
        field.setStyledText(found->second.content);
        return;
    }
    field.setHtmlText(html);
    // All readings go at once when the limit is reached. The HTML itself stays in the cache, so
    // this costs no more than reading it again.
    if (current.readings.size() >= maxReadings)
        current.readings.clear();
    current.readings.insert_or_assign(id, HtmlReading { html, field.defaultTextFormat(), field.content() });
}

void UnicodeStatic::htmlText(rt::TextField& field, std::string_view html, bool useCash, bool autoSize,
    bool justify, bool splitIfToLong, std::uint32_t maxLines)
{
    field.setMultiline(true);
    bool detected = !detectArabicScript || StringFunctions::isPersian(html);
    if (detectArabicScript)
        rt::trace("UnicodeStatic: detecting Persian text:", detected ? "Persian" : "not Persian");
    // Must come before the id is formed, because the line limit is part of it.
    if (splitIfToLong)
        maxLines = linesThatFit(field);
    // The cache serves detected text while shaping is on. Text that is not detected, or any text
    // with shaping off and detection off, is placed unshaped. What remains is shaped without the
    // cache: calls with `useCash` false, and Persian text found by detection while shaping is off.
    if (useCash && !deactiveConvertor && detected) {
        // Justified text limited to five lines gives "j5", so each line limit has its own entry.
        std::string options = std::string(justify ? "j" : "n") + std::to_string(maxLines);
        std::string id = textID("html", field, options, html);
        if (std::string const* hit = cached(id)) {
            placeCached(field, id, *hit);
        } else {
            shaper().HTMLfastUnicodeOnLines(field, correctHTMLS(html), justify, maxLines);
            // Saves the field's HTML after line breaking, so a hit skips both shaping and
            // breaking.
            saveStringOnID(id, field.htmlText());
        }
    } else if (!detected || (deactiveConvertor && !detectArabicScript)) {
        placeUnshaped(field, correctHTMLS(html), justify);
    } else {
        shaper().HTMLfastUnicodeOnLines(field, correctHTMLS(html), justify, maxLines);
    }
    if (autoSize)
        field.setFieldHeight(field.textHeight() + 10);
}

void UnicodeStatic::fastUnicodeOnLines(rt::TextField& field, std::string_view text, bool autoSize)
{
    if (autoSize)
        field.setFieldHeight(50);
    field.setMultiline(true);
    field.setWordWrap(true);
    if (bypasses(text))
        field.setText(text);
    else
        shaper().fastUnicodeOnLines(field, text);
    if (autoSize) {
        field.setFieldHeight(field.textHeight() + 10);
        // The field is now taller than its text, which leaves nothing for the wheel to scroll.
        field.setMouseWheelEnabled(false);
    }
}

std::string UnicodeStatic::numberCorrection(std::string_view text)
{
    firstSetUp();
    return Unicode::numCorrection(text);
}

std::string UnicodeStatic::arabicNumber(std::string_view text)
{
    firstSetUp();
    return Unicode::NumberChange(text);
}

// Turns Farsi yeh and alef maksura into Arabic yeh, and keheh into Arabic kaf. Each code point is
// replaced by one other, so positions in the decoded text stay the same.
std::string UnicodeStatic::KaafYe(std::string_view text)
{
    std::u32string out = rt::Utf8::decode(text);
    for (char32_t& c : out) {
        if (c == 0x06CC || c == 0x0649)
            c = 0x064A;
        else if (c == 0x06A9)
            c = 0x0643;
    }
    return rt::Utf8::encode(out);
}

// Turns Arabic yeh into Farsi yeh, teh marbuta into heh and the right-to-left mark into a space.
// It does not undo KaafYe, since Arabic kaf is left as it is.
std::string UnicodeStatic::clearArabicStyles(std::string_view text)
{
    std::u32string out = rt::Utf8::decode(text);
    for (char32_t& c : out) {
        if (c == 0x064A)
            c = 0x06CC;
        else if (c == 0x0629)
            c = 0x0647;
        else if (c == 0x200F)
            c = U' ';
    }
    return rt::Utf8::encode(out);
}

// Tests for any code point above 1000, not for a script: alef (1575) passes and é (233) does not,
// but Cyrillic letters pass too. Empty text gives false.
bool UnicodeStatic::isArabic(std::string_view text)
{
    std::u32string all = rt::Utf8::decode(text);
    return std::any_of(all.begin(), all.end(), [](char32_t c) { return c > 1000; });
}

void UnicodeStatic::clearMyTemp(std::string_view cashID)
{
    State& current = state();
    std::string name = cashID.empty() ? current.tempID : std::string(cashID);
    auto store = AppContext::current().stores().open(name);
    store->clear();
    if (!store->flush())
        rt::trace("UnicodeStatic: could not clear the store", name);
    // Clearing another store leaves the memory of the current one alone. For the current store the
    // waiting write is cancelled too, so old entries do not return, and the dropped handle makes
    // the next firstSetUp open it again.
    if (name == current.tempID) {
        current.pendingWrite = {};
        current.cache.clear();
        current.readings.clear();
        current.tempStrings.reset();
    }
}

// Empties the maps in memory and schedules nothing. The stored entry stays until the next write
// replaces it with what the map then holds.
void UnicodeStatic::resetTemp()
{
    State& current = firstSetUp();
    current.cache.clear();
    current.readings.clear();
}

}
