#pragma once

#include "src/persian/Unicode.h"

#include "platform/core/Subscription.h"
#include "platform/display/StyledText.h"
#include "platform/display/TextFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rt {
class LocalStore;
class TextField;
}

namespace app {

// The one entry through which the app puts shaped Persian text into fields: one line, or HTML
// broken and justified into a multi-line field through a persistent cache of finished results.
// The cache lives in a named local store, in its entry "unicodetemp"; it is written out at most
// once a frame.
class UnicodeStatic {
public:
    UnicodeStatic() = delete;

    // Shaping off: texts go into fields unshaped.
    static bool deactiveConvertor;
    // Only texts that look Persian are shaped, also while shaping is off.
    static bool detectArabicScript;

    static constexpr char const* defaultTempID = "unicodTextTemp";
    static constexpr char const* cacheEntry = "unicodetemp";
    // New entries are written once no entry has come for this long (off the frames of a
    // scroll that shapes row after row), and at the latest this long after the first of them.
    static constexpr double writeQuietMs = 500;
    static constexpr double writeLatestMs = 10000;

    static void setID(std::string_view newID);
    static std::string const& tempID();

    static std::string convert(std::string_view text, bool useCash = false, bool arabicNumber = false);
    static void htmlText(rt::TextField& field, std::string_view html, bool useCash = true,
        bool autoSize = false, bool justify = true, bool splitIfToLong = false,
        std::uint32_t maxLines = 4294967295u);
    static void fastUnicodeOnLines(rt::TextField& field, std::string_view text, bool autoSize = false);

    static std::string numberCorrection(std::string_view text);
    static std::string arabicNumber(std::string_view text);
    static std::string KaafYe(std::string_view text);

    static std::string clearArabicStyles(std::string_view text);
    static bool isArabic(std::string_view text);
    // Clears the store of that name (the current one when empty) and closes it.
    static void clearMyTemp(std::string_view cashID = {});
    static void resetTemp();

    // "[[" and "]]" stand for "<" and ">".
    static std::string correctHTMLS(std::string_view text);
    // The shared shaper.
    static Unicode& shaper();

private:
    // A cached field HTML as a field read it, so a hit needs no second reading.
    struct HtmlReading {
        std::string html;
        rt::TextFormat defaultFormat;
        rt::StyledText content;
    };
    struct State {
        std::unique_ptr<Unicode> uni;
        std::string tempID { defaultTempID };
        std::shared_ptr<rt::LocalStore> tempStrings;
        std::unordered_map<std::string, std::string> cache;
        // Readings of the HTML entries hit in this run, by id (at most maxReadings).
        std::unordered_map<std::string, HtmlReading> readings;
        // The write of new entries, once the cache has been quiet a while, and when the app
        // is sent to the background; entries still unwritten go out when the run ends.
        rt::Subscription pendingWrite;
        double firstUnwrittenAt = 0;
        rt::Subscription deactivateWatch;
        ~State();
    };
    static constexpr std::size_t maxReadings = 256;

    static State& state();
    static State& firstSetUp();
    static void openStore(State&);
    static bool bypasses(std::string_view text);
    static std::string const* cached(std::string const& id);
    static void saveStringOnID(std::string const& id, std::string value);
    static void scheduleWrite(State&);
    static void writePending(State&);
    static void writeOut(State&);
    static void placeUnshaped(rt::TextField& field, std::string const& html, bool justify);
    static void placeCached(rt::TextField& field, std::string const& id, std::string const& html);
    static std::uint32_t linesThatFit(rt::TextField& field);
};

}
