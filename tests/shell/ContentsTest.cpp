/*
 * Checks how the shell loads its page list, settings and language texts, and how lookups combine
 * them. Some tests read the shipped data files, others write small XML of their own, which has to
 * happen before setUpContents because that call does the loading. A bare setUpContents() brings in
 * settings and languages, while a call with its own options gets just what it names, so leaving
 * out multiLanguage turns the texts off. Contents is reached through static calls, and the three
 * fixture names are one class that merely groups the tests.
 */
#include "tests/shell/ShellFixture.h"

#include "src/shell/contents/SmartObject.h"
#include "src/shell/contents/TextFile.h"

#include <cmath>

namespace app::test {

using ContentsTest = ShellFixture;
using ConfigTest = ShellFixture;
using LanguageTest = ShellFixture;

TEST_F(ContentsTest, shippedPageListHasTheEighteenPagesInOrder)
{
    setUpContents();
    std::vector<std::string> ids;
    for (auto const& page : Contents::pages())
        ids.push_back(page.id);
    // One id is split after \x91 because a hex escape takes in all hex digits that follow, and the
    // f of favorit is one. The same split is needed wherever this id is written.
    EXPECT_EQ(ids,
        (std::vector<std::string> { "home", "page_1", "searchMore", "page_contentSearch", "favorit",
            "page_fileInformation",
            "page_\xD9\x91"
            "favorit_fileInformation",
            "page_2", "page_3", "page_4", "page_5", "page_contentNews", "page_6", "page_content", "page_7",
            "about", "socialNetworksForm", "contactUs" }));
    auto home = Contents::homePage();
    EXPECT_EQ(home.type, "home");
    EXPECT_EQ(home.title, "خانه");
    EXPECT_EQ(home.musicURL, "Data/sounds/Sunrise.mp3");
    EXPECT_EQ(home.contentW, 750);
    // NaN stands for a size that is not given. It needs isnan, since NaN compares unequal even to
    // itself.
    EXPECT_TRUE(std::isnan(home.contentH));
    ASSERT_EQ(home.links1.size(), 8u);
    EXPECT_EQ(home.links1[7].id, "about");
    EXPECT_EQ(home.links1[7].name, "درباره");
    EXPECT_EQ(home.links1[3].name, "");
    for (auto const& link : home.links1)
        EXPECT_EQ(link.level, 1);

    auto favourite = Contents::getPage("page_\xD9\x91"
                                       "favorit_fileInformation");
    EXPECT_EQ(favourite.type, "favoritFileInformation");
    // Positions 1 to 14 run from page_1 to page_7, which leaves out home and the last three pages.
    for (std::size_t i = 1; i <= 14; ++i) {
        auto const& page = Contents::pages()[i];
        EXPECT_EQ(page.contentAlign, "1") << page.id;
        ASSERT_EQ(page.images.size(), 1u) << page.id;
        EXPECT_EQ(page.images[0].targURL, "Data/images/TehranMap.jpg");
    }
    auto about = Contents::getPage("about");
    ASSERT_EQ(about.links1.size(), 2u);
    EXPECT_EQ(about.links1[1].id, "contactUs");
    // The level is the depth below home: home itself is 0, its links are 1, and the links of
    // about, a page reached from home, are 2.
    EXPECT_EQ(about.links1[1].level, 2);
}

TEST_F(ContentsTest, byteOrderMarkReadsLikeNone)
{
    // The three leading bytes are the UTF-8 byte order mark. The title also loses the spaces
    // around its text.
    writeData("data.xml", "\xEF\xBB\xBF<app><page id=\"home\"><title> t </title></page></app>");
    setUpContents();
    EXPECT_EQ(Contents::homePage().title, "t");
}

TEST_F(ContentsTest, startCallbackRunsInsideSetUpBeforeTheStoreAnnouncesItself)
{
    std::vector<std::string> order;
    // The listener is added before setUpContents, as the event is sent during that call. The page
    // count in the first entry shows that the pages are already loaded when the start callback
    // runs.
    auto listening = Contents::eventDispatcher().addEventListener(
        ContentsEvent::CONTENT_READY_EVENT, [&order](rt::Event&) { order.push_back("contentsAreReady"); });
    setUpContents(
        { .onStart = [&order] { order.push_back("start:" + std::to_string(Contents::pages().size())); },
            .multiLanguage = true,
            .loadConfig = true });
    EXPECT_EQ(order, (std::vector<std::string> { "start:18", "contentsAreReady" }));
    EXPECT_TRUE(Contents::isReady());
}

TEST_F(ContentsTest, lookupsAreCopiesWithLanguageTexts)
{
    // Texts that are keys of the language table are replaced, in titles, links and images alike,
    // and even in a link's id. The word later is no key and stays. Two pages share the id a, and
    // the lookup gives the first.
    writeData("data.xml", R"(<app>
        <page id="a"><title>back</title><content>later</content><links><link id="yes" name="no"/></links>
            <images><img text="search"/></images></page>
        <page id="a"><title>second</title></page>
        <page id="k"><title>gallery_l</title></page></app>)");
    setUpContents();
    auto page = Contents::getPage("a");
    EXPECT_EQ(page.title, "بازگشت");
    EXPECT_EQ(page.content, "later");
    EXPECT_EQ(page.links1[0].id, "بله");
    EXPECT_EQ(page.links1[0].name, "خیر");
    EXPECT_EQ(page.images[0].text, "جستجو");
    EXPECT_EQ(Contents::getPage("a", { .skipLanguage = true }).title, "back");
    // Changing the returned page must not reach the store, whose own list also keeps the
    // untranslated texts.
    page.links1[0].name = "renamed";
    EXPECT_EQ(Contents::getPage("a").links1[0].name, "خیر");
    EXPECT_EQ(Contents::pages()[0].title, "back");

    Contents::changeLanguage("en");
    // The key back exists in English with an empty text, so the title becomes empty and does not
    // fall back to the key.
    EXPECT_EQ(Contents::getPage("a").title, "");
    EXPECT_EQ(Contents::getPage("k").title, "Gallery");
}

TEST_F(ContentsTest, unknownIdGivesAnEmptyPage)
{
    setUpContents();
    // An unknown id is no error. The caller gets a page with default values, so a missing page
    // shows by its empty id.
    auto page = Contents::getPage("nothing");
    EXPECT_EQ(page.id, "");
    EXPECT_EQ(page.type, "");
    EXPECT_TRUE(page.links1.empty());
    EXPECT_EQ(page.musicVolume, 1);
    EXPECT_TRUE(std::isnan(page.contentW));
    auto home = Contents::homeLink();
    EXPECT_EQ(home.id, "home");
    EXPECT_EQ(home.level, 0);
}

TEST_F(ContentsTest, withoutLanguagesPagesStayAsWritten)
{
    writeData("data.xml", R"(<app><page id="a"><title>back</title></page></app>)");
    setUpContents({ .loadConfig = true });
    EXPECT_EQ(Contents::getPage("a").title, "back");
    EXPECT_EQ(Contents::lang()->t().size(), 0u);
    // Without languages the table is empty and a change of language throws, while asking whether
    // one exists simply answers no.
    EXPECT_THROW(Contents::changeLanguage("en"), std::runtime_error);
    EXPECT_FALSE(Contents::hasThisLanguage("fa"));
}

TEST_F(ContentsTest, debugElementRereadsThePageListOnEveryLookup)
{
    writeData("data.xml", R"(<app><debug/><page id="a"/></app>)");
    int starts = 0;
    setUpContents({ .onStart = [&starts] { ++starts; }, .multiLanguage = true, .loadConfig = true });
    PageData added;
    added.id = "added";
    added.title = "t";
    Contents::addSinglePageData(added);
    EXPECT_EQ(Contents::pages().size(), 2u);
    // The debug element makes getPage load the file again, so the page added in memory is lost and
    // its title comes back empty. The count above is read before that, while both pages are there.
    // Reloading must not run the start callback again.
    EXPECT_EQ(Contents::getPage("added").title, "");
    EXPECT_EQ(starts, 1);
}

TEST_F(ContentsTest, addedPagesReplaceTheFirstOfTheirIdAndExport)
{
    writeData("data.xml", R"(<app><page id="a"><title>old</title></page><page id="b"/></app>)");
    setUpContents({ .loadConfig = true });
    Contents::addMoreData(R"(<page id="a"><title>new</title></page><page id="c"/>)");
    ASSERT_EQ(Contents::pages().size(), 3u);
    // The old page a is taken out and the new one goes to the end, so the order becomes b, a, c.
    EXPECT_EQ(Contents::pages()[0].id, "b");
    EXPECT_EQ(Contents::getPage("a").title, "new");
    auto exported = Contents::exportAll();
    EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 3);
}

TEST_F(ContentsTest, missingPageListStillStartsAndMalformedStops)
{
    std::filesystem::remove(appData() / "data.xml");
    int starts = 0;
    setUpContents({ .onStart = [&starts] { ++starts; }, .loadConfig = true });
    // A missing page list gives an empty store and the start callback still runs, but a file that
    // cannot be parsed stops the start with an exception.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Contents::pages().empty());
    writeData("data.xml", "<app><page></app>");
    EXPECT_THROW(setUpContents(), std::runtime_error);
}

TEST_F(ConfigTest, shippedSettings)
{
    setUpContents();
    auto const& config = *Contents::config();
    EXPECT_EQ(config.domain, "http://127.0.0.1:47800/Service.svc/");
    EXPECT_EQ(config.version_controll_url, "http://127.0.0.1:47800/version/");
    EXPECT_EQ(config.maximomStageHeight, 1400);
    EXPECT_EQ(config.debugStageWidth, 0);
    EXPECT_FALSE(config.debug1);
    EXPECT_FALSE(config.skipAnimations);
    EXPECT_FALSE(config.activateURLCaller);
    EXPECT_EQ(config.extraNumber("myValue"), 0);
    EXPECT_EQ(config.extraNumber("mortgageAndRent"), 3);
    EXPECT_EQ(config.extraText("favoritShardObjectId"), "oxwklcbUyehfuv_6.3.0");
    EXPECT_EQ(config.extraNumber("imageW"), 1024);
    EXPECT_EQ(config.extraNumber("lat"), 35.7137559);
    EXPECT_EQ(config.extraText("googleMapMarker"), "Data/Markers.html");
    // A key that is absent has no value at all, unlike myValue above, which is present and reads
    // as 0.
    EXPECT_FALSE(config.extra("later").has_value());
}

TEST_F(ConfigTest, valuesAreReadByTheTypeTheKeyHolds)
{
    Config config;
    // Flags are off for an empty text or the word false in either case, so 0 and off both count as
    // on. Text that is no number gives 0 in one width and NaN in the other. For other keys the
    // value decides the type: 0x1Fzz is read up to its last hex digit, 0x1F or 31, while 0xZZ has
    // none and stays text.
    config.apply(element(R"(<c>
        <debug1>0</debug1><debug2>FALSE</debug2><debug3></debug3><debug4>off</debug4>
        <debugStageWidth>abc</debugStageWidth><maximomStageWidth>abc</maximomStageWidth>
        <domain> http://x/ </domain>
        <flag>TRUE</flag><hex>0x10</hex><hexTail>0x1Fzz</hexTail><notHex>0xZZ</notHex><spaced> 12 </spaced>
        <twice>5</twice><twice>abc</twice>
        <stageRect>1</stageRect></c>)"));
    EXPECT_TRUE(config.debug1);
    EXPECT_FALSE(config.debug2);
    EXPECT_FALSE(config.debug3);
    EXPECT_TRUE(config.debug4);
    EXPECT_EQ(config.debugStageWidth, 0);
    EXPECT_TRUE(std::isnan(config.maximomStageWidth));
    EXPECT_EQ(config.domain, "http://x/");
    EXPECT_EQ(config.extra("flag"), ConfigValue(true));
    EXPECT_EQ(config.extraNumber("hex"), 16);
    EXPECT_EQ(config.extraNumber("hexTail"), 31);
    EXPECT_EQ(config.extraText("notHex"), "0xZZ");
    EXPECT_EQ(config.extraNumber("spaced"), 12);
    // The first value, 5, made this key a number, so the second, abc, is read as a number too and
    // gives NaN.
    EXPECT_TRUE(std::isnan(config.extraNumber("twice").value()));
    EXPECT_EQ(config.stageRect(), rt::Rectangle());
}

TEST_F(ConfigTest, stageRectangles)
{
    Config config;
    config.setStageOrgRect({ 0, 0, 768, 1024 });
    // The original size is taken once, so this second call changes nothing.
    config.setStageOrgRect({ 0, 0, 800, 1400 });
    config.setStageRect({ 0, 0, 768, 1400 });
    EXPECT_EQ(config.stageOrgRect(), rt::Rectangle(0, 0, 768, 1024));
    // The stage is 1400 high against the original 1024, which leaves 376 more. The moved rectangle
    // starts half of that higher, at -188, so the original area sits in the middle.
    EXPECT_EQ(config.deltaStageRect(), rt::Rectangle(0, 0, 0, 376));
    EXPECT_EQ(config.stageMovedRect(), rt::Rectangle(0, -188, 768, 1400));
    EXPECT_EQ(config.pageRect(), rt::Rectangle(0, 0, 768, 1400));
}

TEST_F(ConfigTest, missingFileKeepsTheDefaults)
{
    std::filesystem::remove(appData() / "config.xml");
    setUpContents();
    EXPECT_EQ(Contents::config()->domain, "");
    // Settings have defaults to fall back on, so start-up goes on without their file.
    EXPECT_EQ(Contents::config()->version_controll_url, Config::defaultVersionUrl);
}

TEST_F(LanguageTest, firstRunIsPersianAndTheChoiceIsKept)
{
    setUpContents();
    auto const& lang = *Contents::lang();
    EXPECT_EQ(lang.id(), "fa");
    EXPECT_EQ(lang.t()["back"], "بازگشت");
    EXPECT_EQ(lang.t()["no_matches_found"], "موردی یافت نشد");
    EXPECT_TRUE(lang.isArabic());
    EXPECT_TRUE(lang.rtl());
    EXPECT_FALSE(lang.t().find("later").has_value());
    EXPECT_TRUE(lang.hasThisLangID("ch"));
    EXPECT_FALSE(lang.hasThisLangID("de"));
    // The language is stored on the first run already, before anyone has chosen one.
    EXPECT_EQ(stores().open(Language::storeName, "/")->get("lang"), rt::Value("fa"));

    int changes = 0;
    auto listening = Contents::lang()->addEventListener(
        Language::LANGUAGE_CHANGED, [&changes](rt::Event&) { ++changes; });
    Contents::changeLanguage("en");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Contents::lang()->t()["gallery_l"], "Gallery");
    // find tells a key with an empty text from an unknown key: the first gives an empty string,
    // the second no value.
    EXPECT_EQ(Contents::lang()->t().find("back"), std::optional<std::string>(""));
    EXPECT_FALSE(Contents::lang()->isArabic());

    // The language after the restart can come only from the store, since the first run without a
    // stored choice gave fa.
    restart();
    setUpContents();
    EXPECT_EQ(Contents::lang()->id(), "en");
}

TEST_F(LanguageTest, arabicFlagIsOffOnlyForZeroOrEmpty)
{
    // These attributes are not read as true or false words: the text false still switches the flag
    // on, unlike the flags in the settings.
    writeData("language.xml", R"(<lang><currentlang>x</currentlang>
        <language_info><x arabic="false" rtl=""/></language_info><texts/></lang>)");
    setUpContents();
    EXPECT_TRUE(Contents::lang()->isArabic());
    EXPECT_FALSE(Contents::lang()->rtl());
}

TEST_F(LanguageTest, missingFileStopsStartUp)
{
    std::filesystem::remove(appData() / "language.xml");
    // The language file is required when languages are on, whereas a missing page list or settings
    // file is tolerated.
    EXPECT_THROW(setUpContents(), std::runtime_error);
}

TEST_F(LanguageTest, developerListingNamesEveryKeyAndIsWrittenOnlyWhenGivenAFile)
{
    SmartObject table;
    table.saveValue("back", "بازگشت");
    table.saveValue("(search)", "جستجو");
    table.saveValue("back", "برگشت");
    EXPECT_EQ(table["back"], "برگشت");
    EXPECT_EQ(table.find("(search)"), std::optional<std::string>("جستجو"));
    // The listing records the saves and not the final keys, so back appears twice though the table
    // holds its latest value alone. The brackets of (search) are dropped in the listing but remain
    // part of the key.
    EXPECT_EQ(table.listing(), "var back;\nvar search;\nvar back;\n");

    auto file = appData() / "developer-listing.txt";
    // Without a file set, this call writes nothing.
    table.saveForCompiler();
    EXPECT_FALSE(std::filesystem::exists(file));
    table.setCompilerFile(file);
    table.saveForCompiler();
    EXPECT_EQ(TextFile::load(file), table.listing());

    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.listing(), "");
}

}
