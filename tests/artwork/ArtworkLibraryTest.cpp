/*
 * Tests how an artwork document becomes display objects: first with the sample library from disk,
 * then with small documents written in the tests. The fixture registers three classes and loads
 * the sample, and its tests place symbols and check parts, text, shared pictures and timelines.
 * The later tests cover what is refused, either at loading with a reason in the error or at
 * placing with a null result. They also cover the limits on nesting and size, links that leave the
 * folder, and the lifetime of the library.
 */
#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/Trace.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

const std::filesystem::path samplePath = std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/sample.xml";

// Null both when no child has the name and when the child is of another type. The pointer does not
// own the part: it is good only as long as the container or another owner keeps the child.
template <typename T> T* part(DisplayObjectContainer& container, std::string_view name)
{
    return dynamic_cast<T*>(container.childByName(name).get());
}

// Adds nothing to MovieClip; its own type lets the tests see that a nested symbol is made as its
// registered class.
class SampleSwitch : public MovieClip { };

// Finds its parts by instance name in its constructor, as the app's dialogs do.
class SampleDialog : public MovieClip {
public:
    // The lookups run while the object is still being constructed, so they succeed only if the
    // library has put the parts in before this constructor's initialisers run. Filling the clip
    // afterwards would leave all four pointers null.
    SampleDialog()
        : title(part<TextField>(*this, "title_txt"))
        , okButton(part<MovieClip>(*this, "ok_btn"))
        , remember(part<SampleSwitch>(*this, "remember_mc"))
        , badge(part<Bitmap>(*this, "badge"))
    {
    }
    TextField* title;
    MovieClip* okButton;
    SampleSwitch* remember;
    Bitmap* badge;
};

class SampleIntro : public MovieClip {
public:
    SampleIntro()
    {
        // The action is bound to a name from the document, not to a frame number. It counts its
        // runs, so a test can tell one run from several.
        setFrameAction("introIsOver", [this] {
            stop();
            ++finished;
        });
    }
    int finished { 0 };
};

// Loads the sample anew for each test. The registry is declared before the library and so is
// destroyed after it.
struct SampleLibrary : testing::Test {
    SampleLibrary()
    {
        registry.add<SampleSwitch>("sample.SampleSwitch");
        registry.add<SampleDialog>("sample.SampleDialog");
        registry.add<SampleIntro>("sample.SampleIntro");
        // The classes are registered before loading. A failed load is reported with ADD_FAILURE,
        // since ASSERT macros cannot be used in a constructor; library then stays null, which is
        // why each test of the fixture checks it first.
        auto loaded = ArtworkLibrary::load(samplePath, registry);
        if (!loaded)
            ADD_FAILURE() << loaded.error();
        else
            library = loaded.value();
    }
    ClassRegistry registry;
    std::shared_ptr<ArtworkLibrary> library;
};

}

TEST_F(SampleLibrary, placedSymbolWithARegisteredClassFindsItsPartsByName)
{
    ASSERT_TRUE(library);
    auto dialog = library->placeAs<SampleDialog>("SampleDialog");
    ASSERT_TRUE(dialog);
    // These stop the test at a missing part, because the pointers are used below.
    ASSERT_TRUE(dialog->title);
    ASSERT_TRUE(dialog->okButton);
    ASSERT_TRUE(dialog->remember);
    ASSERT_TRUE(dialog->badge);
    // Drawing order follows the document.
    EXPECT_EQ(dialog->childAt(0)->name(), "background");
    EXPECT_EQ(dialog->childAt(4)->name(), "ok_btn");
    EXPECT_EQ(dialog->okButton->x(), 200);
    EXPECT_EQ(dialog->okButton->y(), 320);
    // A symbol without a class is a plain clip with parts of its own.
    EXPECT_TRUE(part<TextField>(*dialog->okButton, "label_txt"));
    // A symbol without a class gives an empty class name, not an error.
    EXPECT_EQ(library->className("SampleButton"), "");
    EXPECT_EQ(library->className("SampleDialog"), "sample.SampleDialog");
}

TEST_F(SampleLibrary, textFieldsCarryTheirFormatAndFlags)
{
    ASSERT_TRUE(library);
    auto dialog = library->placeAs<SampleDialog>("SampleDialog");
    ASSERT_TRUE(dialog && dialog->title);
    TextField& title = *dialog->title;
    EXPECT_EQ(title.text(), "عنوان");
    EXPECT_EQ(title.fieldWidth(), 560);
    EXPECT_EQ(title.fieldHeight(), 48);
    EXPECT_FALSE(title.isSelectable());
    // Reads the default format, the one that applies to text set later, not only to the text
    // already there.
    TextFormat const& format = title.defaultTextFormat();
    EXPECT_EQ(format.font, "Noto Sans Arabic");
    EXPECT_EQ(format.size, 28);
    EXPECT_EQ(format.color, 0xFFFFFFu);
    EXPECT_EQ(format.bold, true);
    EXPECT_EQ(format.align, TextAlign::Right);
    EXPECT_EQ(title.x(), 20);
}

TEST_F(SampleLibrary, picturesAreDecodedOnceAndShared)
{
    ASSERT_TRUE(library);
    auto first = library->placeAs<SampleDialog>("SampleDialog");
    auto second = library->placeAs<SampleDialog>("SampleDialog");
    ASSERT_TRUE(first && first->badge && second && second->badge);
    auto const& pixels = first->badge->bitmapData();
    ASSERT_TRUE(pixels);
    // Compares the pointers, not the pixels: both dialogs must hold the same bitmap object.
    EXPECT_EQ(pixels, second->badge->bitmapData());
    EXPECT_EQ(pixels->width(), 8);
    EXPECT_EQ(pixels->height(), 6);
    // The two colours are each other with red and blue exchanged, so a wrong channel order fails
    // here. The third pixel checks that partial transparency survives decoding: its top byte is
    // 128.
    EXPECT_EQ(pixels->pixel32(0, 0), 0xFFDC1E1Eu);
    EXPECT_EQ(pixels->pixel32(7, 0), 0xFF1E1EDCu);
    EXPECT_EQ(pixels->pixel32(0, 5) >> 24, 128u);
    // The display object is scaled, not the bitmap: 8 pixels times 4 gives 32, while the shared
    // pixels stay 8 wide.
    EXPECT_EQ(first->badge->width(), 32); // scaled by 4
}

TEST_F(SampleLibrary, twoStateClipStopsOnItsFirstFrameAndShowsPartsPerFrame)
{
    ASSERT_TRUE(library);
    auto toggle = library->placeAs<SampleSwitch>("SampleSwitch");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isPlaying()); // the frame action "stop" of frame 1
    EXPECT_EQ(toggle->currentLabel(), "false");
    // A part that does not belong to the current frame is absent from the children, not merely
    // hidden.
    EXPECT_FALSE(toggle->childByName("check"));
    toggle->gotoAndStop("true");
    auto check = std::dynamic_pointer_cast<Shape>(toggle->childByName("check"));
    ASSERT_TRUE(check);
    EXPECT_EQ(toggle->numChildren(), 3);
    // The invisible hit area makes the whole 40 by 40 square the switch's size.
    EXPECT_EQ(toggle->width(), 40);
    // Going back must take the part out again, so the frame's content does not depend on the way
    // it was reached.
    toggle->gotoAndStop("false");
    EXPECT_FALSE(toggle->childByName("check"));
}

TEST_F(SampleLibrary, timelineTweensKeysAndRunsTheClassActionOnTheStage)
{
    ASSERT_TRUE(library);
    VirtualEventLoop loop;
    auto stage = std::make_shared<Stage>(loop, Size { 768, 1024 }, Size { 768, 1024 });
    auto intro = library->placeAs<SampleIntro>("SampleIntro");
    ASSERT_TRUE(intro);
    // The clip goes on the stage because the stage is what ties it to the loop whose ticks move
    // the timeline.
    stage->addChild(intro);
    // The parts are looked up once and read on each tick, so the test also requires that the
    // timeline moves these same objects and does not replace them.
    auto bar = intro->childByName("bar");
    auto dot = intro->childByName("dot");
    ASSERT_TRUE(bar && dot);

    std::vector<double> barX;
    std::vector<bool> dotShown;
    // Values are read before the tick advances, so index 0 is frame 1.
    for (int tick = 0; tick < 12; ++tick) {
        barX.push_back(bar->x());
        dotShown.push_back(dot->isVisible());
        loop.advanceTicks(1);
    }
    // The bar stands at 10 times (frame - 1): 0 on frame 1 and 90 on frame 10. The action stops
    // the clip there, so the last two readings repeat 90.
    EXPECT_EQ(barX, (std::vector<double> { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90, 90 }));
    // The dot is hidden at indices 3 and 4, that is on frames 4 and 5.
    EXPECT_EQ(dotShown,
        (std::vector<bool> { true, true, true, false, false, true, true, true, true, true, true, true }));
    // Ticks go on after the clip has stopped, so a count of 1 shows that the action does not run
    // again on the frame where it rests.
    EXPECT_EQ(intro->finished, 1);
    EXPECT_EQ(intro->currentFrame(), 10);
    EXPECT_EQ(intro->currentFrameLabel(), "end");
}

TEST_F(SampleLibrary, createByClassNamePlacesTheSymbolAndUnknownNamesGiveNothing)
{
    ASSERT_TRUE(library);
    // create takes the class name, while place takes the symbol name; both give the same filled
    // dialog.
    auto made = std::dynamic_pointer_cast<SampleDialog>(library->create("sample.SampleDialog"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->title);
    EXPECT_EQ(library->create("sample.Nothing"), nullptr);
    // The capture begins after the create call, whose name also contains "Nothing", so the line
    // found comes from place.
    TraceCapture trace;
    EXPECT_EQ(library->place("Nothing"), nullptr);
    EXPECT_TRUE(trace.contains("Nothing"));
}

TEST(ArtworkLibrary, registeredClassThatIsNotASpriteIsRefused)
{
    class NotAClip : public Object { };
    ClassRegistry registry;
    registry.add<NotAClip>("sample.NotAClip");
    // Loading succeeds here although the class does not fit; the refusal comes only when the
    // symbol is placed.
    auto loaded = ArtworkLibrary::fromXml(
        R"(<artwork><symbol name="S" class="sample.NotAClip"/></artwork>)", ".", registry);
    ASSERT_TRUE(loaded) << loaded.error();
    TraceCapture trace;
    EXPECT_EQ(loaded.value()->place("S"), nullptr);
    // The next sprite made is not filled from the refused symbol.
    auto loose = std::make_shared<MovieClip>();
    // A symbol left waiting after the refusal would show up here as a timeline on an unrelated
    // clip.
    EXPECT_EQ(loose->timeline(), nullptr);
}

// Each row pairs a document with a piece of the error it must give, so wording around that piece
// may change freely.
TEST(ArtworkLibrary, badDocumentsAreRefusedWithTheReason)
{
    // The real artwork folder is the base, because one row needs a file that exists but is no
    // picture: sample.xml.
    const std::filesystem::path pictures = std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork";
    struct Case {
        char const* xml;
        char const* reason;
    };
    const Case cases[] = {
        { "<artwork><symbol name='A'>", "well-formed" },
        { "<library/>", "<artwork>" },
        { "<artwork><symbol/></artwork>", "needs a name" },
        { "<artwork><symbol name='A'/><symbol name='A'/></artwork>", "defined twice" },
        { "<artwork><symbol name='A'><circle/></symbol></artwork>", "unknown element <circle>" },
        { "<artwork><symbol name='A'><shape x='left'/></symbol></artwork>", "not a number" },
        { "<artwork><symbol name='A'><shape><rect fill='red'/></shape></symbol></artwork>", "not a colour" },
        { "<artwork><symbol name='A'><shape frames='4-2'/></symbol></artwork>", "frames" },
        { "<artwork><symbol name='A'><shape frames='1-5'><key frame='3'/><key "
          "frame='2'/></shape></symbol></artwork>",
            "rising" },
        { "<artwork><symbol name='A'><instance symbol='B'/></symbol></artwork>", "unknown symbol B" },
        { "<artwork><symbol name='A'><instance symbol='B'/></symbol><symbol name='B'><instance "
          "symbol='A'/></symbol></artwork>",
            "contains itself" },
        { "<artwork><symbol name='A'><picture src='../../etc/passwd'/></symbol></artwork>", "stay inside" },
        { "<artwork><symbol name='A'><picture src='/etc/passwd'/></symbol></artwork>", "stay inside" },
        { "<artwork><symbol name='A'><picture src='pictures/none.png'/></symbol></artwork>", "cannot read" },
        { "<artwork><symbol name='A'><picture src='sample.xml'/></symbol></artwork>", "not a readable" },
        { "<artwork><symbol name='A'><text align='middle'/></symbol></artwork>", "align" },
        { "<artwork><symbol name='A' class='x.C'/><symbol name='B' class='x.C'/></artwork>", "two symbols" },
        { "<artwork><symbol name='A'><action frame='0' name='stop'/></symbol></artwork>",
            "frame number from 1" },
        { "<artwork><symbol name='A'><label frame='0' name='x'/></symbol></artwork>", "frame number from 1" },
        { "<artwork><symbol name='A' frames='0'/></artwork>", "frame number from 1" },
        { "<artwork><symbol name='A' frames='3'><shape><key frame='0'/></shape></symbol></artwork>",
            "frame number from 1" },
        { "<artwork><symbol name='A' frames='200000000'/></artwork>", "frame number from 1 to 10000" },
        { "<artwork><symbol name='A'><shape frames='1-200000000'/></symbol></artwork>", "frames must be" },
    };
    ClassRegistry registry;
    for (Case const& c : cases) {
        auto loaded = ArtworkLibrary::fromXml(c.xml, pictures, registry);
        // An accepted document ends the test, as it has no error to read; a wrong reason is only
        // noted and the remaining rows still run.
        ASSERT_FALSE(loaded) << c.xml;
        EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << c.xml << " gave: " << loaded.error();
    }
    EXPECT_FALSE(ArtworkLibrary::load(pictures / "missing.xml", registry));
}

// Symbols S0 ... S<count-1>, each placing the next.
std::string chainOfSymbols(int count)
{
    // For a count of 2, S0 places S1 and S1 is empty. The last symbol places nothing, so the chain
    // ends without a loop.
    std::string xml = "<artwork>";
    for (int i = 0; i < count; ++i) {
        xml += "<symbol name='S" + std::to_string(i) + "'>";
        if (i + 1 < count)
            xml += "<instance symbol='S" + std::to_string(i + 1) + "'/>";
        xml += "</symbol>";
    }
    return xml + "</artwork>";
}

TEST(ArtworkLibrary, nestingAndTimelineSizesAreBounded)
{
    ClassRegistry registry;
    // Exactly the limit must still load, which together with the chain one longer below pins the
    // boundary.
    auto deepest = ArtworkLibrary::fromXml(chainOfSymbols(ArtworkLibrary::maxNesting), ".", registry);
    ASSERT_TRUE(deepest) << deepest.error();
    auto outer = deepest.value()->placeAs<MovieClip>("S0");
    ASSERT_TRUE(outer);
    // Counts the outer clip as level 1 and adds one for each step inward, so 64 symbols take 63
    // steps and give 64.
    int levels = 1;
    for (auto* clip = outer.get(); clip->numChildren() > 0; ++levels)
        clip = dynamic_cast<MovieClip*>(clip->childAt(0).get());
    EXPECT_EQ(levels, ArtworkLibrary::maxNesting);

    struct Case {
        std::string xml;
        char const* reason;
    };
    // The frame count alone is allowed, but 250 shapes over 10000 frames make 2,500,000
    // placements, above the limit of 2,000,000.
    std::string manyShapes = "<artwork><symbol name='A' frames='10000'>";
    for (int i = 0; i < 250; ++i)
        manyShapes += "<shape/>";
    manyShapes += "</symbol></artwork>";
    // Shows that a short text can ask for that much, so a limit on the document's size would not
    // replace this one.
    ASSERT_LT(manyShapes.size(), 5000u);
    const Case cases[] = {
        { chainOfSymbols(ArtworkLibrary::maxNesting + 1), "nests symbols deeper than 64 levels" },
        { chainOfSymbols(20'000), "nests symbols deeper than 64 levels" },
        { manyShapes, "more than 2000000 frames and placements" },
    };
    for (Case const& c : cases) {
        auto loaded = ArtworkLibrary::fromXml(c.xml, ".", registry);
        // Prints only the start of the document, since the chain of 20,000 symbols is very long.
        ASSERT_FALSE(loaded) << c.xml.substr(0, 100);
        EXPECT_NE(loaded.error().find(c.reason), std::string::npos) << loaded.error();
    }
}

TEST(ArtworkLibrary, picturesLinkedFromOutsideTheFolderAreRefused)
{
    test::TemporaryFolder folder;
    auto const badge = std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/pictures/badge.png";
    std::filesystem::copy_file(badge, folder.path() / "inside.png");
    // Both links lie in the folder, but this one points to the source tree and the next to a file
    // beside it. What counts is where a link leads, not that it is one.
    std::filesystem::create_symlink(badge, folder.path() / "outside.png");
    std::filesystem::create_symlink(folder.path() / "inside.png", folder.path() / "alias.png");
    ClassRegistry registry;
    for (auto [source, isAccepted] :
        { std::pair { "inside.png", true }, { "alias.png", true }, { "outside.png", false } }) {
        auto loaded = ArtworkLibrary::fromXml(
            std::string("<artwork><symbol name='A'><picture src='") + source + "'/></symbol></artwork>",
            folder.path(), registry);
        EXPECT_EQ(bool(loaded), isAccepted) << source;
        if (!loaded) {
            EXPECT_NE(loaded.error().find("leads out of the library's folder"), std::string::npos)
                << loaded.error();
        }
    }
}

TEST(ArtworkLibrary, nestedInstancesDoNotKeepTheLibraryAlive)
{
    ClassRegistry registry;
    // Outer uses Inner before Inner is defined, so references must be resolved whatever the order
    // of the symbols.
    auto loaded
        = ArtworkLibrary::fromXml("<artwork><symbol name='Outer' frames='2'><instance name='inner' "
                                  "symbol='Inner' frames='1-2'/></symbol>"
                                  "<symbol name='Inner'/><symbol name='Unnamed'><shape/></symbol></artwork>",
            ".", registry);
    ASSERT_TRUE(loaded) << loaded.error();
    // A weak pointer watches the library without keeping it alive.
    std::weak_ptr<ArtworkLibrary> watch = loaded.value();
    auto unnamed = loaded.value()->placeAs<MovieClip>("Unnamed");
    ASSERT_TRUE(unnamed && unnamed->numChildren() == 1);
    // rfind from position 0 tests for a prefix: a part without a name in the document gets one
    // beginning with "instance".
    EXPECT_EQ(unnamed->childAt(0)->name().rfind("instance", 0), 0u);
    auto outer = loaded.value()->placeAs<MovieClip>("Outer");
    ASSERT_TRUE(outer && outer->childByName("inner"));
    // Replacing the result with an error drops the test's last owning pointer. If a placed clip
    // held one as well, the watch would not expire.
    loaded = fail(std::string("dropped"));
    EXPECT_TRUE(watch.expired());
    outer->gotoAndStop(2); // the instance already lives on; nothing needs the library
    EXPECT_TRUE(outer->childByName("inner"));
}
