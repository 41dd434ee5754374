/*
 * Checks the visual order of mixed Persian, Latin and numeric lines, first as code points and then
 * as a picture. The first test shapes each logical line and compares it with a hand-written
 * left-to-right order whose braced words are shaped by FriBidi. The second draws the same table
 * through right-aligned text fields and compares the frame with a stored image. Both switch the
 * static Unicode::estesna to the app's value and must put the default back for the tests that run
 * after them.
 */
#include "src/persian/Unicode.h"
#include "tests/persian/support/FribidiReference.h"
#include "tests/support/GoldenImage.h"

#include "platform/core/Utf8.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

using app::Unicode;

namespace {

// One table row for both tests. The strings are used literally, so the %s in a row is plain text
// that has to keep its order, not a placeholder to be filled.
struct Line {
    char const* what;
    char const* logical;
    // Left to right as drawn; a word in braces stands for that word shaped on its own (by the
    // reference shaper).
    char const* visual;
};

// Lines as the app shows them, with the order a Persian reader expects.
const Line appLines[] = {
    { "price with comma groups", "قیمت 25,000,000 تومان", "{تومان} 25,000,000 {قیمت}" },
    { "area", "120 متر", "{متر} 120" },
    { "floor of floors", "طبقه 3 از 5", "5 {از} 3 {طبقه}" },
    { "phone number with a hyphen", "تلفن: 021-88776655", "021-88776655 :{تلفن}" },
    { "file code after a colon", "کد فایل: 12345", "12345 :{فایل} {کد}" },
    { "time with a colon", "ساعت 10:30 باز است", "{است} {باز} 10:30 {ساعت}" },
    { "decimal with the arabic separator", "۲٫۵ متر", "{متر} ۲٫۵" },
    { "persian digits with the arabic thousands separator", "۲۵۰٬۰۰۰ تومان", "{تومان} ۲۵۰٬۰۰۰" },
    { "percent after a number", "تخفیف 20% است", "{است} 20% {تخفیف}" },
    { "range of two numbers", "از 100 تا 200 متر", "{متر} 200 {تا} 100 {از}" },
    { "date with slashes", "تاریخ 1402/05/12", "1402/05/12 {تاریخ}" },
    { "url in a sentence", "سایت www.zorvane.com را ببینید", "{ببینید} {را} www.zorvane.com {سایت}" },
    { "e-mail in a sentence", "ایمیل info@zorvane.ir است", "{است} info@zorvane.ir {ایمیل}" },
    { "Wi-Fi in a sentence", "دارای Wi-Fi و پارکینگ", "{پارکینگ} {و} Wi-Fi {دارای}" },
    { "latin words and a number", "Samsung Galaxy S21 نو", "{نو} Samsung Galaxy S21" },
    { "sentence ending in a full stop", "نوساز است. طبقه دوم", "{دوم} {طبقه} .{است} {نوساز}" },
    { "sentence ending in a question mark", "قیمت چند است؟", "{است؟} {چند} {قیمت}" },
    { "comma after a persian word", "خانه, باغ", "{باغ} \u060C{خانه}" },
    { "brackets around persian", "خانه (نوساز) است", "{است} ({نوساز}) {خانه}" },
    { "brackets around latin", "دارای (Wi-Fi) است", "{است} (Wi-Fi) {دارای}" },
    { "brackets inside a latin phrase", "Flat (Tehran) خانه", "{خانه} Flat (Tehran)" },
    { "guillemets around persian", "«خانه» نو", "{نو} «{خانه}»" },
    { "embedding controls are dropped", "\u202Bخانه\u202C نو", "{نو} {خانه}" },
    { "a left-to-right mark joins and disappears", "نشانی \u200E%s\u200E است", "{است} %s {نشانی}" },
};

// The words' forms come from FriBidi, not from the shaper under test.
std::u32string expectedVisual(std::string_view visual)
{
    FribidiReference fribidi;
    std::u32string out;
    std::u32string text = rt::Utf8::decode(visual);
    // Text outside braces is copied unchanged, so the table itself must hold it in its final order
    // and form. For "{متر} 120" the word is shaped and the blank and digits follow as written.
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != U'{') {
            out.push_back(text[at]);
            continue;
        }
        // Every opening brace in the table needs a closing one, since the result of the search is
        // used directly as the end of the word. With braces at 0 and 4, the three characters from
        // index 1 are shaped.
        size_t close = text.find(U'}', at);
        out += FribidiReference::withOurForms(fribidi.shape(text.substr(at + 1, close - at - 1)));
        // Stops on the closing brace; the loop's own increment then steps past it.
        at = close;
    }
    return out;
}

std::string codePoints(std::u32string const& text)
{
    // Hex codes keep the stored order in a failure message, where a terminal might rearrange
    // right-to-left text, and they tell apart forms of one letter that look alike.
    std::string out;
    for (char32_t character : text) {
        // Room for the blank, up to eight hex digits and the terminating zero.
        char buffer[12];
        std::snprintf(
            buffer, sizeof buffer, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(character));
        out += buffer;
    }
    return out;
}

}

TEST(UnicodeDirections, appLinesComeOutInReadingOrder)
{
    Unicode::estesna = Unicode::appEstesna;
    Unicode shaper;
    for (Line const& line : appLines) {
        std::u32string shaped = shaper.toUnicode(rt::Utf8::decode(line.logical));
        // A failed EXPECT does not leave the test, so the remaining lines are still checked and
        // the static is restored below.
        EXPECT_EQ(codePoints(shaped), codePoints(expectedVisual(line.visual))) << line.what;
    }
    Unicode::estesna = Unicode::defaultEstesna;
}

TEST(UnicodeDirections, appLinesDrawRightAligned)
{
    Unicode::estesna = Unicode::appEstesna;
    Unicode shaper;
    constexpr double width = 300;
    constexpr double lineHeight = 26;
    auto root = std::make_shared<rt::Sprite>();
    auto background = std::make_shared<rt::Sprite>();
    background->graphics().beginFill(0xFFFFFF);
    background->graphics().drawRect(0, 0, width, lineHeight * std::size(appLines));
    background->graphics().endFill();
    root->addChild(background);
    double y = 0;
    for (Line const& line : appLines) {
        auto field = std::make_shared<rt::TextField>();
        field->setFieldWidth(width);
        field->setFieldHeight(lineHeight);
        field->setDefaultTextFormat({ .size = 15, .color = 0x202020, .align = rt::TextAlign::Right });
        // The field gets text that is already in visual order, so it must draw it from left to
        // right as it stands; the format just moves the line to the right edge.
        field->setText(rt::Utf8::encode(shaper.toUnicode(rt::Utf8::decode(line.logical))));
        field->setY(y);
        y += lineHeight;
        root->addChild(field);
    }
    rt::Renderer renderer;
    // After the loop y is the sum of the line heights, 24 rows of 26 or 624, which is also the
    // height of the white background.
    renderer.renderFrame(*root, static_cast<int>(width), static_cast<int>(y), rt::Matrix());
    EXPECT_TRUE(matchesGolden(*renderer.frame(), "persian-directions"));
    Unicode::estesna = Unicode::defaultEstesna;
}
