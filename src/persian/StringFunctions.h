#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct SearchOptions {
    bool findAll { true };
    // Letters the app counts as the same match each other, with diacritics between letters.
    bool arabic { false };
    // Also waw, alef, lam and yeh may stand between letters.
    bool arabic2 { false };
};

// Text helpers of the app: Persian detection, links in page texts, shortening, repair of stray
// quotes in service JSON, and small conversions. Texts are UTF-8; positions count code points.
class StringFunctions {
public:
    static bool isPersian(std::string_view text, double n = std::numeric_limits<double>::quiet_NaN());
    static std::string generateLinks(std::string_view text, int linkColor = -1);
    // `short` in the app's naming; renamed because `short` is a keyword here.
    static std::string shortText(
        std::optional<std::string_view> text, unsigned len = 10, std::string_view removeEntersWith = "");
    static std::string clearDoubleQuartmarksOnJSON(std::string_view text);
    static std::string clearSpacesAndTabs(std::string_view text);
    static std::string htmlCorrect(
        std::string_view html, int linkColor = -1, bool replacePwithEnter = false, int fontSizeIs = 20);

    static bool isArabic(std::string_view text);
    // Start and end (exclusive) of each find of the word, in code points.
    static std::vector<std::pair<size_t, size_t>> search(
        std::string_view text, std::string_view word, SearchOptions options = {});
    static std::string utfToUnicode(std::string_view text);
    static std::string timeInString(double seconds);
    static std::string numToString(double value, unsigned width = 2);
    static std::string removeHTML(std::optional<std::string_view> text);
    static int compairFarsiString(std::optional<std::string_view> a, std::optional<std::string_view> b);
    static std::string htmlCharacterEncoder(std::string_view text);
    static std::string jsonCorrector(std::string_view text);
};

}
