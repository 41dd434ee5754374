/*
 * Checks how page, link, image and paragraph records are read from XML, cloned and written back.
 * The plain tests parse a snippet with element() and inspect the record built from it, so they
 * need no app context. Many expectations separate a value missing from the file from one never set
 * in code, as the two get different defaults. The last test uses the fixture, because pictures are
 * read from the app folder and arrive through the loop.
 */
#include "tests/shell/ShellFixture.h"

#include "src/shell/contents/ParagData.h"

#include "platform/display/Sprite.h"

#include <cmath>

namespace app::test {

namespace {

    // element() takes the parse result without checking it, so the snippets must be well-formed
    // XML.
    PageData page(std::string_view text) { return PageData(element(text)); }

}

TEST(PageData, musicVolumeIsClampedAndDefaultsToOne)
{
    struct Case {
        char const* markup;
        double volume;
    };
    // An empty attribute counts as 0, but text that is no number falls back to 1, as does a
    // missing attribute or a missing music element. Numbers are trimmed and held between 0 and 1,
    // so 1.5 gives 1 and -0.5 gives 0.
    for (auto const& [markup, volume] : std::initializer_list<Case> {
             { R"(<page><music v="">a.mp3</music></page>)", 0 },
             { R"(<page><music v="abc">a.mp3</music></page>)", 1 },
             { R"(<page><music v="1.5">a.mp3</music></page>)", 1 },
             { R"(<page><music v="-0.5">a.mp3</music></page>)", 0 },
             { R"(<page><music v=" 0.25 ">a.mp3</music></page>)", 0.25 },
             { R"(<page><music>a.mp3</music></page>)", 1 },
             { R"(<page/>)", 1 },
         })
        EXPECT_EQ(page(markup).musicVolume, volume) << markup;
    EXPECT_EQ(page("<page/>").musicURL, "");
}

TEST(PageData, readsScrollContentAndTrimmedTexts)
{
    // The mere presence of a scroll element turns scrolling on, with sizes of 0. Content measures
    // differ: an empty x and a missing h both become NaN, meaning not given.
    auto plain = page(R"(<page id="p"><scroll/><title>  خانه  </title><content x="" w="750"/></page>)");
    EXPECT_TRUE(plain.scrollAble);
    EXPECT_EQ(plain.scrollWidth, 0);
    EXPECT_EQ(plain.scrollHeight, 0);
    EXPECT_FALSE(plain.scrollEffect);
    EXPECT_EQ(plain.title, "خانه");
    EXPECT_TRUE(std::isnan(plain.contentX));
    EXPECT_EQ(plain.contentW, 750);
    EXPECT_TRUE(std::isnan(plain.contentH));

    // Scroll sizes pass through an unsigned 32-bit integer: 300.7 loses its fraction, and -1 wraps
    // to 2^32 - 1 = 4294967295. The effect flag is matched with its case, so TRUE does not count.
    auto sized = page(R"(<page><scroll w="300.7" h="-1" effect="TRUE"/></page>)");
    EXPECT_EQ(sized.scrollWidth, 300);
    EXPECT_EQ(sized.scrollHeight, 4294967295.0);
    EXPECT_FALSE(sized.scrollEffect);
    EXPECT_TRUE(page(R"(<page><scroll effect="true"/></page>)").scrollEffect);

    auto bare = PageData();
    EXPECT_FALSE(bare.scrollAble);
    EXPECT_TRUE(std::isnan(bare.contentW));
    EXPECT_EQ(bare.musicVolume, 1);
}

TEST(PageData, elementHoldingMarkupGivesItsMarkup)
{
    auto marked = page(R"(<page><content align="1">Hi<b x="1">bold</b></content></page>)");
    // When the element has child markup, content keeps the whole element, its own tag and
    // attributes included, not just the text inside.
    EXPECT_EQ(marked.content, R"(<content align="1">Hi<b x="1">bold</b></content>)");
    EXPECT_EQ(marked.contentAlign, "1");
}

TEST(PageData, takesTwoLinkListsAndTheFirstPictureList)
{
    // The first links list goes to links1, the second to links2, and a third is dropped. Of the
    // picture lists just the first is read. Links nest, and the innermost one must survive two
    // levels down.
    auto read = page(R"(<page>
        <links><link id="a"><link id="a1"><link id="a11"/></link></link><link id="b"/></links>
        <links><link id="c"/></links>
        <links><link id="ignored"/></links>
        <images><img text="t" targ="m.jpg" x="7"/></images>
        <images><img text="second"/></images>
    </page>)");
    ASSERT_EQ(read.links1.size(), 2u);
    EXPECT_EQ(read.links1[0].subLinks.at(0).subLinks.at(0).id, "a11");
    ASSERT_EQ(read.links2.size(), 1u);
    EXPECT_EQ(read.links2[0].id, "c");
    ASSERT_EQ(read.images.size(), 1u);
    EXPECT_EQ(read.images[0].targURL, "m.jpg");
    EXPECT_EQ(read.images[0].x, 7);
    EXPECT_TRUE(std::isnan(read.images[0].width));
}

TEST(LinkData, levelAndSizesFollowTheFileRules)
{
    struct Case {
        char const* markup;
        std::int32_t level;
    };
    // A missing or empty level means -1, while text that is no number gives 0. Fractions are cut,
    // and large values wrap at 32 bits: 4294967297 is 2^32 + 1, which gives 1.
    for (auto const& [markup, level] : std::initializer_list<Case> {
             { "<link/>", -1 },
             { R"(<link level=""/>)", -1 },
             { R"(<link level="-2"/>)", -2 },
             { R"(<link level="abc"/>)", 0 },
             { R"(<link level="3.9"/>)", 3 },
             { R"(<link level="4294967297"/>)", 1 },
         })
        EXPECT_EQ(LinkData(element(markup)).level, level) << markup;
    // A width missing from the file reads as 0, but a link made in code starts with NaN.
    EXPECT_EQ(LinkData(element("<link/>")).w, 0);
    EXPECT_TRUE(std::isnan(LinkData().w));
    EXPECT_EQ(LinkData().level, -1);
}

TEST(ImageData, targetIsEmptyFromTheFileAndNoneInCode)
{
    // Read from a file, a missing target is an empty string; made in code, it has no value at all.
    // Callers can tell the two apart.
    EXPECT_EQ(ImageData(element("<img/>")).targURL, std::optional<std::string>(""));
    EXPECT_FALSE(ImageData().targURL.has_value());
}

TEST(PageData, cloneCopiesLinksDeeplyAndSharesDynamicData)
{
    auto source = page(R"(<page><links><link id="a" name="A"><link id="sub"/></link></links></page>)");
    source.dynamicData = std::make_shared<LinkData>();
    // The link trees are copied by value, so edits to the copy leave the source alone. dynamicData
    // is a shared pointer, so the rename made through the copy shows in the source too.
    auto copy = source.clone();
    copy.links1[0].name = "renamed";
    copy.links1[0].subLinks[0].id = "changed";
    // The static cast is right only because a LinkData was stored above; nothing checks the type
    // at run time.
    std::static_pointer_cast<LinkData>(copy.dynamicData)->name = "shared";
    EXPECT_EQ(source.links1[0].name, "A");
    EXPECT_EQ(source.links1[0].subLinks[0].id, "sub");
    EXPECT_EQ(std::static_pointer_cast<LinkData>(source.dynamicData)->name, "shared");
}

TEST(PageData, exportReadsBackToTheSameRecord)
{
    // The sample fills every part that is compared, with an escaped ampersand in the id, quotes in
    // the title and both link lists.
    auto source = page(R"(<page id="x&amp;y">
        <type>a.B</type><title>عنوان "quoted"</title><music v="0.5">m.mp3</music>
        <content align="1" x="3" w="750">text</content><scroll w="10" h="20" effect="true"/>
        <links><link level="2" id="l" name="n" icon="i"><link id="s"/></link></links>
        <links><link id="second"/></links>
        <images><img text="t" targ="u" w="1" h="2" x="3" y="4"/></images></page>)");
    auto exported = source.exportElement();
    // Export, read and export again must give the same element. Comparing two exports keeps the
    // layout of the hand-written markup out of the check.
    EXPECT_EQ(page(exported).exportElement(), exported);
    auto again = page(exported);
    EXPECT_EQ(again.id, "x&y");
    EXPECT_EQ(again.musicVolume, 0.5);
    EXPECT_EQ(again.links1.at(0).subLinks.at(0).id, "s");
    EXPECT_EQ(again.links2.at(0).id, "second");
    EXPECT_TRUE(again.scrollEffect);
}

TEST(ParagData, textFormNamesBothParts)
{
    EXPECT_EQ(ParagData("متن", "a.jpg").toString(), "[content = متن , imageURL = a.jpg]");
}

}

namespace app::test {

using ImageLoadTest = ShellFixture;

TEST_F(ImageLoadTest, loadTargetShowsThePictureInTheRecordsOwnHolder)
{
    ImageData picture;
    // The path is relative to the app folder, where the fixture has put a copy of the shipped
    // Data.
    picture.targURL = "Data/artwork/pictures/badge.png";
    auto holder = picture.loadTarget();
    EXPECT_EQ(holder->numChildren(), 0) << "the picture arrives on a later turn";
    m_loop.runUntilIdle();
    EXPECT_EQ(holder->numChildren(), 1);
    // The second call clears the holder at once, before the new picture has arrived. A clone gets
    // a holder of its own, since one display object can't sit in two places.
    EXPECT_EQ(picture.loadTarget(), holder) << "loading again empties the same holder";
    EXPECT_EQ(holder->numChildren(), 0);
    EXPECT_NE(picture.clone().loadTarget(), holder);

    ImageData text;
    // This file exists, so the load itself has bytes to deliver; they just don't decode to a
    // picture.
    text.targURL = "Data/config.xml";
    auto empty = text.loadTarget();
    m_loop.runUntilIdle();
    EXPECT_EQ(empty->numChildren(), 0) << "bytes that are no picture show nothing";
    ImageData outside;
    outside.targURL = "../outside.png";
    EXPECT_EQ(outside.loadTarget()->numChildren(), 0);
}

}
