#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {
class MovieClip;
class TextField;
}

namespace app {

struct ButtonTextOptions {
    bool arabic { false };
    bool replaceWithBitmap { false };
    bool useCash { false };
    bool arabicNumber { false };
    // 0 or less: the default resolution.
    double captureResolution { 0 };
    bool splitTheExtraText { false };
};

struct AreaTextOptions {
    bool arabic { false };
    bool replaceWithBitmap { false };
    bool useCash { false };
    double captureResolution { 0 };
    // Justify the lines.
    bool align { true };
    bool convertSerevHTML { false };
    int linksColor { -1 };
    bool generateLinksForURLs { false };
    double VerticalAlign_verticalHeight { 0 };
    bool splitIfToLong { false };
};

struct BigFieldTextOptions {
    bool arabic { false };
    bool captureBitmap { false };
    double captureResolution { 0 };
};

struct StaticAreaTextOptions {
    bool arabic { false };
    bool replaceWithBitmap { false };
    bool useCash { false };
    double captureResolution { 0 };
    bool justify { true };
};

// Places text into fields drawn in the editor and makes it fit: one line shrunk to the field's
// width, or a paragraph of HTML with the field's height fitted; then optionally shows a bitmap
// capture in the live field's place. Shaping and the cache are the facade's.
class TextPutter : public rt::Object {
public:
    static std::uint32_t lastInfo_numLines;
    static double lastInfo_textWidth;
    static double lastInfo_textHeidth;
    static double lastInfo_realTextHeight;
    static double defaultResolution;
    static constexpr char const* mustRemove = "removeThis";
    static constexpr bool debugVersion = false;

    // A clip and the first text field in it.
    explicit TextPutter(std::shared_ptr<rt::MovieClip> target);
    std::shared_ptr<rt::MovieClip> const& target() const { return m_target; }
    std::shared_ptr<rt::TextField> const& txt() const { return m_txt; }

    static void OnButton(rt::TextField& field, std::string_view text, ButtonTextOptions options = {});
    // Gives the text width.
    static double onTextArea(rt::TextField& field, std::string_view text, AreaTextOptions options = {});
    static void OnBigField(rt::TextField& field, std::string_view text, BigFieldTextOptions options = {});
    static void onStaticArea(rt::TextField& field, std::string_view text, StaticAreaTextOptions options = {});

private:
    static double resolution(double asked);
    static void placeLine(rt::TextField& field, std::string_view text, ButtonTextOptions const& options);
    static void setLastInfo(rt::TextField const& field);
    static void removeEarlierCapture(rt::TextField& field);
    static void captureOnTop(rt::TextField& field, double resolution);

    std::shared_ptr<rt::MovieClip> m_target;
    std::shared_ptr<rt::TextField> m_txt;
};

}
