/*
 * Exercises shaping through a cache that outlives a run: a result is kept under its text and
 * options, written to a local store after a quiet spell, and read again after a restart. A cached
 * answer normally looks the same as a fresh one, so several tests overwrite the stored values with
 * a mark, restart, and ask again; the mark shows that the cache replied. The delays run on the
 * test loop, which the tests advance by hand.
 */
#include "src/persian/UnicodeStatic.h"
#include "tests/support/AppContextFixture.h"

#include "platform/core/Utf8.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/io/LocalStore.h"

#include <gtest/gtest.h>

#include <fstream>

using app::UnicodeStatic;

namespace {

class UnicodeStaticCache : public app::test::AppContextFixture {
protected:
    UnicodeStaticCache() { UnicodeStatic::setID(storeName); }
    ~UnicodeStaticCache() override
    {
        // These switches are static and would otherwise carry over into the next test.
        UnicodeStatic::deactiveConvertor = false;
        UnicodeStatic::detectArabicScript = false;
    }

    void restartApp()
    {
        restart();
        UnicodeStatic::setID(storeName);
    }

    // Lets the cache go quiet, so that its new entries are written.
    void waitForTheWrite() { m_loop.advance(UnicodeStatic::writeQuietMs); }

    // What the store holds on disk, read as a new run would.
    rt::ValueObject storedEntries()
    {
        // Opens the file afresh, past the running cache. A missing entry, or one that is not a
        // map, reads as an empty map, so tests can check for a size of 0.
        rt::LocalStore reread(stores().fileOf(storeName), storeName);
        rt::Value const& entries = reread.get(UnicodeStatic::cacheEntry);
        return entries.isObject() ? entries.asObject() : rt::ValueObject {};
    }

    // Replaces every stored value, so a later answer from the cache shows.
    void markStoredEntries(std::string const& mark)
    {
        rt::ValueObject entries = storedEntries();
        for (size_t index = 0; index < entries.size(); ++index)
            entries.valueAt(index) = rt::Value(mark);
        auto store = stores().open(storeName);
        // Only the store changes here; each test restarts the app afterwards so that the cache
        // reads the marked values.
        ASSERT_TRUE(store->write(UnicodeStatic::cacheEntry, rt::Value(std::move(entries))));
    }

    std::shared_ptr<rt::TextField> field(double width)
    {
        auto made = std::make_shared<rt::TextField>();
        made->setFieldWidth(width);
        made->setFieldHeight(200);
        made->setDefaultTextFormat({ .size = 14, .color = 0x000000, .align = rt::TextAlign::Right });
        return made;
    }

    static constexpr char const* storeName = "zorrrrrvavavavan_0";
};

}

TEST_F(UnicodeStaticCache, convertShapesOneLineAndServesRepeatsFromTheCacheAfterARestart)
{
    EXPECT_EQ(UnicodeStatic::convert(""), "");
    std::string shaped = UnicodeStatic::convert("خانه نوساز", true);
    EXPECT_EQ(shaped, app::Unicode().toUnicode(std::string("خانه نوساز")));
    EXPECT_EQ(UnicodeStatic::convert("قیمت 12", false, true),
        app::Unicode::NumberChange(app::Unicode().toUnicode(std::string("قیمت 12"))));
    waitForTheWrite();
    // One entry after three conversions: the empty text and the call with caching off, its second
    // argument, leave none. After the restart the same flag decides between the mark and a fresh
    // result.
    ASSERT_EQ(storedEntries().size(), 1u);
    markStoredEntries("from the cache");
    restartApp();
    EXPECT_EQ(UnicodeStatic::convert("خانه نوساز", true), "from the cache");
    EXPECT_EQ(UnicodeStatic::convert("خانه نوساز", false), shaped);
}

// Same length, same ends and the same character sums in both halves: only the full text tells
// them apart.
TEST_F(UnicodeStaticCache, textsThatDifferOnlyInTheMiddleNeverShareAnEntry)
{
    std::string first = "آپارتمان نوساز با پارکینگ در تهران";
    std::u32string swapped = rt::Utf8::decode(first);
    // Positions 10 and 11 are the second and third letters of the second word, so both changes
    // fall in the first half and leave its sum alone.
    std::swap(swapped[10], swapped[11]);
    std::string second = rt::Utf8::encode(swapped);
    ASSERT_NE(first, second);
    std::string shapedFirst = UnicodeStatic::convert(first, true);
    std::string shapedSecond = UnicodeStatic::convert(second, true);
    EXPECT_NE(shapedFirst, shapedSecond);
    EXPECT_EQ(shapedSecond, UnicodeStatic::convert(second, false));
    auto one = field(300);
    auto other = field(300);
    UnicodeStatic::htmlText(*one, first);
    UnicodeStatic::htmlText(*other, second);
    EXPECT_NE(one->text(), other->text());
}

TEST_F(UnicodeStaticCache, everyOptionThatChangesTheResultHasItsOwnEntry)
{
    std::string text = "آپارتمان 120 متری نوساز با پارکینگ و انباری در طبقه سوم";
    auto narrow = field(120);
    auto wide = field(300);
    UnicodeStatic::htmlText(*narrow, text);
    UnicodeStatic::htmlText(*wide, text);
    UnicodeStatic::htmlText(*wide, text, true, false, false);
    UnicodeStatic::htmlText(*wide, text, true, false, true, false, 1);
    UnicodeStatic::convert(text, true);
    UnicodeStatic::convert(text, true, true);
    waitForTheWrite();
    // Six calls, six entries: two field widths, two further option sets at the wider width, and
    // plain conversion without and with Persian digits.
    EXPECT_EQ(storedEntries().size(), 6u);
}

TEST_F(UnicodeStaticCache, aFieldOfTheSameWidthAndFormatIsFilledFromTheCacheAlsoAfterARestart)
{
    std::string text = "آپارتمان 120 متری نوساز با پارکینگ و انباری در طبقه سوم";
    auto first = field(160);
    UnicodeStatic::htmlText(*first, text);
    std::string shapedHtml = first->htmlText();
    EXPECT_GT(first->numLines(), 1u);
    auto second = field(160);
    UnicodeStatic::htmlText(*second, text);
    EXPECT_EQ(second->htmlText(), shapedHtml);
    waitForTheWrite();
    restartApp();
    auto afterRestart = field(160);
    UnicodeStatic::htmlText(*afterRestart, text);
    EXPECT_EQ(afterRestart->htmlText(), shapedHtml);
    // Equal HTML alone could also come from shaping again; the mark proves the cache. It is HTML
    // because the field reads the stored value as such.
    markStoredEntries("<P>from the cache</P>");
    restartApp();
    UnicodeStatic::htmlText(*afterRestart, text);
    EXPECT_EQ(afterRestart->text(), "from the cache");
}

// A repeated hit skips reading the HTML again, yet shows what reading it in that field gives.
TEST_F(UnicodeStaticCache, repeatedHitsShowTheCachedHtmlAsTheFieldWouldReadIt)
{
    std::string text = "خانه نوساز";
    UnicodeStatic::htmlText(*field(160), text);
    waitForTheWrite();
    std::string const stored = "<P>from the <B>cache</B></P>";
    markStoredEntries(stored);
    restartApp();
    // The second round repeats the colour, the third changes it and the fourth goes back. The
    // stored HTML names no colour, so each field has to show its own, whatever an earlier hit was
    // read with.
    for (std::uint32_t color : { 0x000000u, 0x000000u, 0x336699u, 0x000000u }) {
        auto shown = field(160);
        shown->setTextColor(color);
        UnicodeStatic::htmlText(*shown, text);
        auto read = field(160);
        read->setTextColor(color);
        read->setHtmlText(stored);
        EXPECT_EQ(shown->text(), "from the cache");
        EXPECT_EQ(shown->content().formatAt(0).color, color);
        EXPECT_EQ(shown->htmlText(), read->htmlText()) << color;
    }
}

TEST_F(UnicodeStaticCache, theStoreIsWrittenOnceQuietWithEverythingNewAndAtTheLatestAfterTenSeconds)
{
    auto const written = [this] { return storedEntries().size(); };
    UnicodeStatic::convert("الف", true);
    UnicodeStatic::convert("ب", true);
    // Each new entry starts the quiet period again. The third comes 20 ms before the first write
    // would be due, and 20 ms before its own is due there is still no file; the last 20 ms bring
    // all three at once.
    m_loop.advance(UnicodeStatic::writeQuietMs - 20);
    UnicodeStatic::convert("پ", true);
    m_loop.advance(UnicodeStatic::writeQuietMs - 20);
    EXPECT_FALSE(std::filesystem::exists(stores().fileOf(storeName))) << "entries keep coming: no write yet";
    m_loop.advance(20);
    EXPECT_EQ(written(), 3u);
    auto const writtenAt = std::filesystem::last_write_time(stores().fileOf(storeName));
    UnicodeStatic::convert("الف", true);
    m_loop.advance(UnicodeStatic::writeLatestMs);
    EXPECT_EQ(std::filesystem::last_write_time(stores().fileOf(storeName)), writtenAt)
        << "a hit writes nothing";

    // A steady stream (a long scroll shaping row after row) is written at the latest time.
    for (int i = 0; i < 60; ++i) {
        // Rows arrive a fiftieth of the latest delay apart, too close for a quiet spell, so only
        // the latest limit can cause the write. Sixty rows leave room for it, and the check after
        // the loop fails if it never came.
        UnicodeStatic::convert("ردیف " + std::to_string(i), true);
        m_loop.advance(UnicodeStatic::writeLatestMs / 50);
        if (written() > 3u) {
            EXPECT_GE(i + 1, 50) << "not before the latest time";
            break;
        }
    }
    EXPECT_GT(written(), 3u);
}

TEST_F(UnicodeStaticCache, goingToTheBackgroundOrEndingTheRunWritesWhatIsPending)
{
    UnicodeStatic::convert("الف", true);
    // No time passes on the loop in this test, so the writes come from the stage going inactive
    // and from the restart, not from a delay.
    context().stage().setActive(false);
    EXPECT_EQ(storedEntries().size(), 1u);
    UnicodeStatic::convert("ب", true);
    restartApp();
    EXPECT_EQ(storedEntries().size(), 2u);
}

TEST_F(UnicodeStaticCache, aCorruptCacheFileOpensEmpty)
{
    UnicodeStatic::convert("خانه", true);
    waitForTheWrite();
    std::filesystem::path file = stores().fileOf(storeName);
    // The run ends before the file is overwritten, so that nothing it writes at its end can
    // replace the broken content.
    endContext();
    std::ofstream(file, std::ios::trunc) << "{not a store";
    restartApp();
    EXPECT_EQ(storedEntries().size(), 0u);
    EXPECT_EQ(UnicodeStatic::convert("خانه", true), app::Unicode().toUnicode(std::string("خانه")));
    // An entry that is not a map is no cache either.
    ASSERT_TRUE(stores().open(storeName)->write(UnicodeStatic::cacheEntry, rt::Value(12.0)));
    restartApp();
    EXPECT_EQ(UnicodeStatic::convert("خانه", true), app::Unicode().toUnicode(std::string("خانه")));
}

TEST_F(UnicodeStaticCache, bracketNotationCarriesHtml)
{
    auto shown = field(300);
    UnicodeStatic::htmlText(*shown, "خانه [[FONT COLOR=\"#ff0000\"]]قرمز[[/FONT]]");
    std::u32string text = shown->content().text();
    std::u32string red = rt::Utf8::decode(app::Unicode().toUnicode(std::string("قرمز")));
    size_t at = text.find(red);
    ASSERT_NE(at, std::u32string::npos);
    EXPECT_EQ(shown->content().formatAt(at).color, 0xFF0000u);
    // The shaped string ends with the first letter read, which belongs to the word before the
    // coloured one and must not have its colour.
    EXPECT_EQ(shown->content().formatAt(text.size() - 1).color.value_or(0), 0u);
}

TEST_F(UnicodeStaticCache, withShapingOffTextsGoInUnshapedInTheFieldsOwnFormat)
{
    UnicodeStatic::deactiveConvertor = true;
    EXPECT_EQ(UnicodeStatic::convert("خانه", true), "خانه");
    auto shown = field(300);
    UnicodeStatic::htmlText(*shown, "خانه <B>نو</B>");
    EXPECT_EQ(shown->text(), "خانه نو");
    EXPECT_EQ(shown->content().formatAt(0).align, rt::TextAlign::Right);
    // The call leaves the field's default format justified although the text just set keeps right
    // alignment, so the second call starts from a justified field.
    EXPECT_EQ(shown->defaultTextFormat().align, rt::TextAlign::Justify);
    UnicodeStatic::htmlText(*shown, "خانه", true, false, false);
    EXPECT_EQ(shown->content().formatAt(0).align, rt::TextAlign::Justify);
    waitForTheWrite();
    EXPECT_EQ(storedEntries().size(), 0u);
}

TEST(UnicodeStaticLetters, kaafYeAndDigitsTakeTheFormsTheServiceExpects)
{
    // Farsi yeh and alef maksura both become Arabic yeh here, and keheh becomes Arabic kaf;
    // clearing the Arabic styles turns yeh the other way.
    EXPECT_EQ(UnicodeStatic::KaafYe("کی\u0649 abc"), "\u0643\u064A\u064A abc");
    EXPECT_EQ(app::Unicode::numCorrection(std::string("۱۲٣٤ 5")), "1234 5");
    EXPECT_EQ(UnicodeStatic::clearArabicStyles("\u064A\u0629\u200F"), "\u06CC\u0647 ");
    EXPECT_TRUE(UnicodeStatic::isArabic("a خ"));
    EXPECT_FALSE(UnicodeStatic::isArabic("abc"));
}
