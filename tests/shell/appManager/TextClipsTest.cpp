/*
 * Places title and paragraph clips from a small artwork library on the stage and checks what
 * setUp() makes of their text. Titles become one shaped line, optionally cut to the field;
 * paragraphs keep their field or gain a scroller when the text runs past two lines. Each test
 * calls setUp() repeatedly on one clip, so leftovers of an earlier call are part of what is
 * checked.
 */
#include "tests/shell/ShellFixture.h"

#include "src/persian/UnicodeStatic.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/support/ShellRegistrations.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/Stage.h"

#include <stdexcept>

namespace app::test {
namespace {

    // The class attributes link each symbol to a registered class. The field sizes return in the
    // expectations: the paragraph's 300 by 90 is the box that its scroller masks.
    constexpr char const* textLibrary = R"(<artwork>
  <symbol name="Title" class="appManager.TitleText" frames="1">
    <text name="text_txt" x="0" y="0" width="300" height="40" size="24" color="#212121" align="right"></text>
  </symbol>
  <symbol name="Paragraph" class="appManager.TextParag" frames="1">
    <text name="text_txt" x="0" y="0" width="300" height="90" size="20" color="#212121" align="right" multiline="true" wordWrap="true"></text>
  </symbol>
</artwork>)";

    class TextClipsTest : public ShellFixture {
    protected:
        TextClipsTest()
        {
            // The registry is shared by the whole process, so the classes are added only when an
            // earlier test has not done so already.
            if (!rt::ClassRegistry::shared().has("appManager.TextParag"))
                addShellClasses(rt::ClassRegistry::shared());
            library = rt::ArtworkLibrary::fromXml(textLibrary, appData()).value();
            stage().addChild(holder);
        }
        template <typename T> std::shared_ptr<T> place(char const* symbol)
        {
            // The clip joins a holder that is already on the stage, so it is set up as a displayed
            // object.
            auto clip = library->placeAs<T>(symbol);
            holder->addChild(clip);
            return clip;
        }

        std::shared_ptr<rt::ArtworkLibrary> library;
        std::shared_ptr<rt::Sprite> holder = std::make_shared<rt::Sprite>();
    };

    // Has no line breaks of its own; it exceeds two lines only by wrapping at the field's width of
    // 300.
    std::string const threeLines = "این آپارتمان در طبقه سوم یک ساختمان نوساز است و آفتاب خوبی دارد. "
                                   "آشپزخانه آن باز است و پارکینگ و انباری هم دارد. "
                                   "دسترسی به مترو و فروشگاه ها آسان است و محله آرامی دارد.";

}

TEST_F(TextClipsTest, aTitleShowsOneShapedLineOrItsCharactersAsGiven)
{
    auto title = place<TitleText>("Title");
    // The line break in the input must come out as a space, before shaping.
    title->setUp("۱۲۰ متر\nسعادت آباد");
    EXPECT_EQ(title->text(), UnicodeStatic::convert("۱۲۰ متر سعادت آباد")) << "one line, shaped";
    EXPECT_FALSE(title->field()->isVisible()) << "a captured bitmap stands in its place";

    title->setUp("25,000,000", { .persian = false });
    EXPECT_EQ(title->text(), "25,000,000");

    title->setText("فهرست");
    EXPECT_EQ(title->text(), TitleText::shaped("فهرست"));

    title->setTextWidth(120);
    EXPECT_EQ(title->field()->fieldWidth(), 120);
    title->setUp("آپارتمان بسیار بزرگ و نوساز در بهترین محله شهر", { .cut = true });
    // The field is 120 wide; the limit of 121 leaves one pixel for rounding.
    EXPECT_LE(title->field()->width(), 121) << "too wide: cut and scaled to the field";

    title->setUp("");
    EXPECT_EQ(title->text(), "");
    // Built directly instead of from a symbol, the clip has no text_txt child.
    EXPECT_THROW(TitleText {}, std::runtime_error) << "a title clip needs a text field";
}

TEST_F(TextClipsTest, aParagraphOfMoreThanTwoLinesScrollsInsideItsBox)
{
    auto parag = place<TextParag>("Paragraph");
    // Moved before setUp(), because this position becomes the corner of the scroller's mask: 10,
    // 20, then the box's 300 by 90.
    parag->setX(10);
    parag->setY(20);
    parag->setUp("یک خط کوتاه");
    EXPECT_FALSE(parag->scroller());
    EXPECT_EQ(parag->paragHeight(), parag->field()->height()) << "no scroller: the field's height";

    parag->setUp(threeLines);
    ASSERT_TRUE(parag->scroller());
    EXPECT_EQ(parag->paragHeight(), 90) << "the box";
    EXPECT_EQ(parag->scroller()->maskRect(), (rt::Rectangle { 10, 20, 300, 90 }));

    parag->setY(-40); // where an earlier scroller left it
    // Setting up again must first undo the shift to -40, otherwise the new scroller would take the
    // moved position as its place.
    parag->setUp(threeLines);
    EXPECT_EQ(parag->y(), 20) << "back at its first place";
    EXPECT_EQ(parag->paragHeight(), 90);

    parag->setUp(threeLines, { .cut = true });
    EXPECT_FALSE(parag->scroller()) << "cut text never scrolls";
    EXPECT_EQ(parag->paragHeight(), 90) << "the box, once a scroller was attached";
}

TEST_F(TextClipsTest, aParagraphInNativeModeShowsThroughAReadOnlyOverlay)
{
    auto parag = place<TextParag>("Paragraph");
    parag->setUp("کی", { .nativeText = true });
    // Native mode expects the text from KaafYe, not the shaped form that titles use.
    EXPECT_EQ(parag->field()->text(), UnicodeStatic::KaafYe("کی"));
    EXPECT_FALSE(parag->scroller());
    EXPECT_THROW(TextParag {}, std::runtime_error);
}

}
