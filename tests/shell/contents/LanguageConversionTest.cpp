/*
 * Checks how a language change reshapes what is on the stage: the font, weight and alignment of
 * text fields, the frame of specially named clips, and the static switches of the text shaper. The
 * fixture hands its stage to setUpContents together with the conversion options; the last test
 * does neither and finds the display untouched. Objects are converted when the language changes
 * and also when they are added later, so the order of addChild and changeLanguage decides which
 * path a test takes.
 */
#include "tests/shell/ShellFixture.h"

#include "src/persian/FarsiInputCorrection.h"
#include "src/persian/UnicodeStatic.h"

#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace app::test {

namespace {

    std::shared_ptr<rt::TextField> field(
        std::string font, bool bold, rt::TextAlign align, std::string text = "x")
    {
        auto made = std::make_shared<rt::TextField>();
        // The format is set before the text, so the text starts out in it.
        made->setDefaultTextFormat({ .font = std::move(font), .size = 20, .bold = bold, .align = align });
        made->setText(text);
        return made;
    }

    std::shared_ptr<rt::MovieClip> twoFrameClip(std::string name)
    {
        auto timeline = std::make_shared<rt::Timeline>();
        timeline->ensureFrames(2);
        auto clip = rt::Sprite::withTimeline(timeline, [] { return std::make_shared<rt::MovieClip>(); });
        clip->setName(std::move(name));
        // Stopped, so that the playhead leaves frame 1 only when something moves it.
        clip->stop();
        return clip;
    }

}

// The shipped language file with the display conversion on: fonts_switch has rules for "en"
// only, and the clip "frame_on_lang" shows frame 2 in "en" and 1 in "fa".
class LanguageConversionTest : public ShellFixture {
protected:
    LanguageConversionTest()
    {
        setUpContents({ .multiLanguage = true, .autoConvert = true, .stage = &stage(), .loadConfig = true });
    }
    ~LanguageConversionTest() override
    {
        // These switches are static and outlive the fixture. Left set, they would change how later
        // tests in the same process treat text.
        UnicodeStatic::deactiveConvertor = false;
        FarsiInputCorrection::preventConvertor = false;
        FarsiInputCorrection::detectArabic = false;
    }
    static rt::TextFormat formatOf(rt::TextField const& shown) { return TextManager::currentFormat(shown); }
};

TEST_F(LanguageConversionTest, fieldsTakeTheFontsOfTheLanguageFromTheirDrawnFormat)
{
    // The first two are meant to match font rules, body in a different letter case; untouched
    // differs by being bold, and empty has no characters to carry a format.
    auto heading = field("B Yekan Bold", false, rt::TextAlign::Left);
    auto body = field("b yekan", false, rt::TextAlign::Right);
    auto untouched = field("B Yekan", true, rt::TextAlign::Left);
    auto empty = field("B Yekan", false, rt::TextAlign::Right, "");
    for (auto const& shown : { heading, body, untouched, empty })
        stage().addChild(shown);
    EXPECT_EQ(formatOf(*heading).font, "B Yekan Bold") << "fa has no rules";

    Contents::changeLanguage("en");
    EXPECT_EQ(formatOf(*heading).font, "Calibri");
    EXPECT_EQ(formatOf(*heading).bold, true);
    EXPECT_EQ(formatOf(*heading).align, rt::TextAlign::Left);
    EXPECT_TRUE(heading->embedFonts());
    EXPECT_EQ(formatOf(*body).font, "Calibri") << "font names match whatever their letter case";
    EXPECT_EQ(formatOf(*body).bold, false);
    EXPECT_EQ(formatOf(*body).align, rt::TextAlign::Left) << "a left-to-right language aligns left";
    EXPECT_EQ(formatOf(*untouched).font, "B Yekan") << "a bold field matches no rule";
    EXPECT_EQ(empty->text(), "") << "an empty field stays empty";
    // With no characters to read, the conversion shows in the default format, which text set later
    // would take.
    EXPECT_EQ(empty->defaultTextFormat().font, "Calibri");

    // heading was drawn with bold off and "en" turned it on. Bold being off again shows that the
    // converted format was not the starting point.
    Contents::changeLanguage("fa");
    EXPECT_EQ(formatOf(*heading).font, "B Yekan Bold") << "each change starts from the drawn format";
    EXPECT_EQ(formatOf(*heading).bold, false);
    EXPECT_EQ(formatOf(*body).align, rt::TextAlign::Right);
}

TEST_F(LanguageConversionTest, clipsShowTheFrameOfTheLanguage)
{
    auto holder = std::make_shared<rt::Sprite>();
    auto clip = twoFrameClip("frame_on_lang");
    holder->addChild(clip);
    stage().addChild(holder);
    EXPECT_EQ(clip->currentFrame(), 1);
    Contents::changeLanguage("en");
    EXPECT_EQ(clip->currentFrame(), 2) << "found below a plain container";
    // Added after the change, so the adding itself has to trigger the conversion.
    auto later = twoFrameClip("frame_on_lang");
    stage().addChild(later);
    EXPECT_EQ(later->currentFrame(), 2) << "an added clip is converted at once";
    EXPECT_EQ(twoFrameClip("other")->currentFrame(), 1);
}

TEST_F(LanguageConversionTest, convertedItemsAreSkippedUntilTheyLeaveTheTree)
{
    Contents::changeLanguage("en");
    auto clip = twoFrameClip("frame_on_lang");
    stage().addChild(clip);
    // Put back to frame 1 by hand, so that a second conversion would show as frame 2.
    clip->gotoAndStop(1);
    stage().removeChild(*clip);
    stage().addChild(clip);
    EXPECT_EQ(clip->currentFrame(), 1) << "already converted since the last change";
    stage().removeChild(*clip);
    // Time has to pass while the clip is off the stage: added back at once it still counts as
    // converted, after a second away it is treated as new.
    m_loop.advance(1000);
    stage().addChild(clip);
    EXPECT_EQ(clip->currentFrame(), 2) << "dropped from the list once it had left";
}

TEST_F(LanguageConversionTest, theSwitchesOfTheShaperFollowTheScript)
{
    std::vector<std::string> heard;
    auto watch = stage().addEventListener(
        Language::LANGUAGE_CHANGED, [&heard](rt::Event& event) { heard.push_back(event.type()); });
    Contents::changeLanguage("en");
    EXPECT_TRUE(UnicodeStatic::deactiveConvertor);
    EXPECT_TRUE(FarsiInputCorrection::preventConvertor);
    EXPECT_FALSE(FarsiInputCorrection::detectArabic);
    // Arabic text needs the shaper, so its switch goes back to false, while detectArabic comes on.
    Contents::changeLanguage("ar");
    EXPECT_FALSE(UnicodeStatic::deactiveConvertor);
    EXPECT_TRUE(FarsiInputCorrection::detectArabic);
    EXPECT_EQ(heard.size(), 2u) << "announced on the stage too";
}

TEST_F(ShellFixture, withoutTheStageTheDisplayIsLeftAlone)
{
    // Uses the plain ShellFixture, because the constructor of LanguageConversionTest would already
    // have turned the conversion on.
    setUpContents();
    auto heading = field("B Yekan Bold", false, rt::TextAlign::Left);
    stage().addChild(heading);
    Contents::changeLanguage("en");
    EXPECT_EQ(heading->defaultTextFormat().font, "B Yekan Bold");
    EXPECT_EQ(Contents::lang()->convertedCount(), 0u);
    EXPECT_FALSE(UnicodeStatic::deactiveConvertor);
}

}
