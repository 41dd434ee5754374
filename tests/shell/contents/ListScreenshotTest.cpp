/*
 * Renders a list and a text page with real photos and compares the results with stored golden
 * images. Both tests place the artwork, fill it, wait for the pictures and then render. The wait
 * is essential, since an image taken during loading or fading would not match the stored one.
 */
#include "tests/shell/contents/ListFixture.h"

#include "src/shell/appManager/LightImage.h"
#include "src/shell/contents/ParagPage.h"
#include "src/toolkit/Obj.h"

#include "platform/render/Renderer.h"

#include "tests/support/GoldenImage.h"

#include <algorithm>

namespace app::test {
namespace {

    class ListScreenshotTest : public ListFixture {
    protected:
        // The upright sample photo: the widget shows pictures as stored, without their EXIF turn.
        std::string photo() const { return (appData() / "photos" / "sample-1-upright.jpg").string(); }
        // Every picture under the clip shown and faded in (pictures start one a frame).
        void picturesIn(rt::DisplayObjectContainer const& clip)
        {
            // A failed ASSERT_TRUE leaves only this helper; the calling test goes on to its own
            // checks.
            ASSERT_TRUE(runUntil([&] {
                frames(1);
                auto pictures = Obj::findAllClass<LightImage>(&clip);
                // all_of is true for an empty range, so without the first check the wait could end
                // before any picture exists.
                return !pictures.empty() && std::ranges::all_of(pictures, [](auto const& picture) {
                    return !picture->isLoading();
                });
            }));
            frames(30);
        }
    };

    // Carries no alpha bits; the text page test adds them when it fills its bitmap.
    std::uint32_t const pageBackground = 0xF6F3EE;

}

TEST_F(ListScreenshotTest, aListOfFiftyListingsWithPictures)
{
    char const* const places[] = { "سعادت آباد", "ونک", "پونک", "تجریش", "نارمک" };
    PageData page;
    page.id = "5000";
    for (int i = 0; i < 50; ++i) {
        LinkData link;
        link.id = std::to_string(1000 + i);
        link.name = "آپارتمان " + std::to_string(80 + i * 5) + " متری، " + places[i % 5];
        link.iconURL = photo();
        page.links1.push_back(link);
    }
    auto list = placeList();
    list->setUp(page);
    picturesIn(*list);
    EXPECT_EQ(list->length(), 50u);
    // The stage as a phone shows it, the list under its scroller's mask.
    rt::Renderer renderer;
    // 768 by 912 at a scale of 0.625 gives exactly 480 by 570, so the list area fills the frame.
    renderer.renderFrame(stage(), 480, 570, rt::Matrix(0.625, 0, 0, 0.625, 0, 0), pageBackground);
    EXPECT_TRUE(matchesGolden(*renderer.frame(), "list-fifty-rows"));
}

TEST_F(ListScreenshotTest, aTextPageWithThreePictures)
{
    auto pages = rt::ArtworkLibrary::load(appData() / "artwork" / "textPage.xml").value();
    auto page = pages->placeAs<ParagPage>("TextPage");
    stage().addChild(page);
    // Each pair is a text and a picture path, and either may be empty: the first has no picture
    // and the second no text, which leaves three pictures.
    page->setUpParag({ 32, 96, 480, 808 },
        {
            { "آپارتمان ۱۲۰ متری در طبقه سوم یک ساختمان نوساز، با آفتاب خوب و دسترسی آسان به مترو.", "" },
            { "", photo() },
            { "آشپزخانه باز، دو اتاق خواب، پارکینگ و انباری دارد. قیمت: 25,000,000 تومان.", photo() },
            { "تلفن تماس: 021-88776655", photo() },
        });
    picturesIn(*page->scrollArea());
    EXPECT_EQ(page->pictures().size(), 3u);
    // The whole scrolled content, from its top.
    double const scale = 0.6;
    auto const& content = *page->scrollArea();
    auto frame = rt::BitmapData::create(480 * scale, content.height() * scale,
        { .transparent = false, .fillColor = 0xFF000000 | pageBackground })
                     .value();
    rt::Renderer renderer;
    // Drawing the scrolled content itself, not the stage, takes in what lies beyond the 808 px
    // area, so a change low on the page shows up too.
    renderer.draw(*frame, content, { .matrix = rt::Matrix(scale, 0, 0, scale, 0, 0), .smoothing = true });
    EXPECT_TRUE(matchesGolden(*frame, "text-page-three-pictures"));
}

}
