/*
 * These tests build text pages from the artwork library, put them on the stage and check where
 * pictures and text end up. A page is filled through setUpParag or setUp, and the loop is then
 * advanced until its pictures hold bitmap data. Sizes and positions are read straight after the
 * set-up, while anything about pixels has to wait for that loop. The watermark test also changes
 * settings through static calls, so the order of its steps decides which pictures are marked.
 */
#include "tests/shell/contents/ListFixture.h"

#include "src/shell/appManager/LightImage.h"
#include "src/shell/contents/DynamicPage.h"
#include "src/shell/contents/ParagPage.h"
#include "src/toolkit/BitmapEffects.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/display/Stage.h"

#include <algorithm>
#include <fstream>

namespace app::test {
namespace {

    class TextPageTest : public ListFixture {
    protected:
        TextPageTest() { pages = rt::ArtworkLibrary::load(appData() / "artwork" / "textPage.xml").value(); }

        // The watermark test calls this twice, and the first page stays on the stage beside the
        // second.
        std::shared_ptr<ParagPage> placePage()
        {
            auto page = pages->placeAs<ParagPage>("TextPage");
            stage().addChild(page);
            return page;
        }
        std::string photo() const { return (appData() / "photos" / "sample-1-upright.jpg").string(); }
        // Pictures start one a frame.
        bool picturesShown(DynamicPage const& page)
        {
            // One tick goes by before each look, because loading moves on only while the loop
            // runs. A page without pictures passes too, so callers check the number of pictures
            // where it matters.
            return runUntil([&] {
                m_loop.advanceTicks(1);
                return std::ranges::all_of(page.pictures(),
                    [](auto const& picture) { return picture->shownBitmapData() != nullptr; });
            });
        }

        std::shared_ptr<rt::ArtworkLibrary> pages;
    };

    std::string const paragraph = "این آپارتمان در طبقه سوم یک ساختمان نوساز است و آفتاب خوبی دارد.";

}

TEST_F(TextPageTest, picturesTakeTheFullWidthAndTheTextContinuesBelowEach)
{
    auto page = placePage();
    // The five items are a picture alone, a text alone, an empty one, a text with its picture, and
    // a text. They give two pictures, with text between them and below the second.
    page->setUpParag({ 32, 96, 600, 808 },
        { { "", photo() }, { paragraph, "" }, { "", "" }, { paragraph, photo() }, { paragraph, "" } });
    auto const& images = page->currentPageData().images;
    ASSERT_EQ(images.size(), 2u) << "an empty paragraph adds nothing";
    EXPECT_EQ(images[0].width, 600);
    // The height follows from the width: at 600 wide this photo is 450 high, a ratio of 4 to 3.
    EXPECT_EQ(images[0].height, 450);
    EXPECT_EQ(images[0].y, ParagPage::topMargin) << "a list that starts with a picture shows it first";
    // The first picture covers topMargin to topMargin + 450, so the second can only start lower if
    // the text between them has taken up room.
    EXPECT_GT(images[1].y, ParagPage::topMargin + 450) << "a picture after text starts where the text ends";
    EXPECT_EQ(page->textField()->parent()->y(), ParagPage::topMargin) << "the text keeps the same margin";
    auto const& text = page->currentPageData().content;
    // All paragraphs share one text field that starts at the top margin, so blank lines have to
    // push the first text below the first picture.
    EXPECT_TRUE(text.starts_with(" \n ")) << "the first text comes after blank lines";
    EXPECT_EQ(page->currentPageData().contentW, 600);
    EXPECT_EQ(page->currentPageData().contentAlign, "1");
    // The text height counts from the top margin and includes the blank lines, so this sum is the
    // lower edge of the last paragraph.
    EXPECT_GT(ParagPage::topMargin + page->textField()->textHeight(), images[1].y + 450)
        << "the last paragraph is under the last picture";
    EXPECT_EQ(page->maskArea(), (rt::Rectangle { 32, 96, 600, 808 }));

    ASSERT_TRUE(picturesShown(*page));
    EXPECT_EQ(page->pictures()[0]->shownBitmapData()->width(), 600);
    EXPECT_EQ(page->pictures()[0]->shownBitmapData()->height(), 450);
    EXPECT_EQ(page->pictures()[0]->parent(), page->scrollArea().get());
}

TEST_F(TextPageTest, aRefreshedPageShowsOnlyItsNewPicturesAndTheOldOnesLetGo)
{
    auto page = placePage();
    page->setUpParag({ 32, 96, 600, 808 }, { { paragraph, photo() }, { paragraph, photo() } });
    ASSERT_TRUE(picturesShown(*page));
    // Weak pointers let the test watch the bitmaps without owning them. A shared pointer kept here
    // would hold them alive and the check for expiry would fail.
    std::vector<std::weak_ptr<rt::BitmapData>> old;
    for (auto const& picture : page->pictures())
        old.push_back(picture->shownBitmapData());

    page->setUpParag({ 32, 96, 600, 808 }, { { paragraph, photo() } });
    EXPECT_EQ(page->pictures().size(), 1u);
    EXPECT_TRUE(std::ranges::all_of(old, [](auto const& weak) { return weak.expired(); }));
    // Counting the children of the scroll area finds an old picture that has left the page's list
    // but is still on display.
    int shown = 0;
    for (auto const& child : page->scrollArea()->children())
        shown += std::dynamic_pointer_cast<LightImage>(child) ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(TextPageTest, thePageShowsItsTitleTextAndPicturesWithoutWatermarksAfterTheSwitch)
{
    auto mark = rt::BitmapData::create(10, 10, { .transparent = true, .fillColor = 0xFFFF0000 }).value();
    auto const png = BitmapEffects::createPNG(*mark);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before addWaterMark names it.
    std::ofstream(folder(rt::FileRoot::Application) / "mark.png", std::ios::binary)
        .write(reinterpret_cast<char const*>(png.data()), static_cast<std::streamsize>(png.size()));
    LightImage::addWaterMark("mark.png");
    // Pending work is finished here, before the first page with a picture is set up.
    m_loop.runUntilIdle();

    auto marked = placePage();
    PageData data;
    data.title = "درباره ما";
    data.content = paragraph;
    data.contentAlign = "false";
    ImageData picture;
    picture.targURL = photo();
    picture.width = 200;
    picture.height = 150;
    data.images.push_back(picture);
    marked->setUp(data);
    ASSERT_TRUE(picturesShown(*marked));
    // The picture is 200 by 150, so (100, 75) is its middle, where the opaque red mark lies. The
    // pixel value carries no alpha, hence 0xFF0000 and not the 0xFFFF0000 of the fill.
    EXPECT_EQ(marked->pictures()[0]->shownBitmapData()->pixel(100, 75), 0xFF0000u);
    EXPECT_TRUE(marked->textField()->text().size() > 0);

    // The switch comes after the marked page has been checked and before the plain one is set up
    // from the same data, so it is the only difference between the two.
    DynamicPage::dontAddWaterMarks();
    auto plain = placePage();
    plain->setUp(data);
    ASSERT_TRUE(picturesShown(*plain));
    EXPECT_NE(plain->pictures()[0]->shownBitmapData()->pixel(100, 75), 0xFF0000u);
    // This picture belongs to no page. It shows that the switch acts on the pictures of pages and
    // leaves the mark itself registered.
    auto other = std::make_shared<LightImage>();
    stage().addChild(other);
    other->setUp(photo(), { .imageW = 200, .imageH = 150 });
    ASSERT_TRUE(runUntil([&] {
        m_loop.advanceTicks(1);
        return other->shownBitmapData() != nullptr;
    }));
    EXPECT_EQ(other->shownBitmapData()->pixel(100, 75), 0xFF0000u) << "other pictures keep theirs";
}

}
