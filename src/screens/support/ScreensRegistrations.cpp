/*
 * Binds names to the classes that give the screens' drawings their behaviour. One function fills
 * the registry it is handed and keeps no state of its own. The names are plain strings: the
 * compiler checks the class in the angle brackets but not the text beside it, so a misspelt name
 * still builds. Several classes stand under more than one name, where drawings differ in look but
 * share their behaviour.
 */
#include "src/screens/support/ScreensRegistrations.h"
#include "src/screens/support/SubPageDispatcher.h"

#include "src/screens/components/AddImage.h"
#include "src/screens/components/ChekBoxSingel.h"
#include "src/screens/components/ComboBoxSender.h"
#include "src/screens/components/ComponentManager.h"
#include "src/screens/components/Email.h"
#include "src/screens/components/GPS.h"
#include "src/screens/components/Mobile.h"
#include "src/screens/components/NumberBoxSender.h"
#include "src/screens/components/Password.h"
#include "src/screens/components/PriceBoxSender.h"
#include "src/screens/components/TextBoxSender.h"
#include "src/screens/components/UserName.h"
#include "src/screens/image/BitmapImage.h"
#include "src/screens/links/Aparat.h"
#include "src/screens/links/Facebook.h"
#include "src/screens/links/GooglePlus.h"
#include "src/screens/links/Instagram.h"
#include "src/screens/links/Linkedin.h"
#include "src/screens/links/RSS.h"
#include "src/screens/links/Telegram.h"
#include "src/screens/links/Twitter.h"
#include "src/screens/links/Zorvane24Url.h"
#include "src/screens/ui/About.h"
#include "src/screens/ui/Cognizable.h"
#include "src/screens/ui/DataNews.h"
#include "src/screens/ui/FavoritButton.h"
#include "src/screens/ui/FavoritListState.h"
#include "src/screens/ui/FileInformation.h"
#include "src/screens/ui/FileInformationLinkItem.h"
#include "src/screens/ui/FileInformationTabe.h"
#include "src/screens/ui/GallaryListItemList.h"
#include "src/screens/ui/GetDataNewsContentUi.h"
#include "src/screens/ui/GetNearestGPSUi.h"
#include "src/screens/ui/ImageZorv.h"
#include "src/screens/ui/KnowLinkItem.h"
#include "src/screens/ui/NameDispacher.h"
#include "src/screens/ui/PutCaseForm1.h"
#include "src/screens/ui/PutInquiryUi.h"
#include "src/screens/ui/PutNotificationUi.h"
#include "src/screens/ui/SearchEstateFristPage.h"
#include "src/screens/ui/SearchListEstate.h"
#include "src/screens/ui/SearchMourItem.h"
#include "src/screens/ui/TabItem.h"
#include "src/screens/ui/ZorvaneLink.h"
#include "src/screens/ui/cognizableContent.h"
#include "src/screens/ui/menuLevel2_36.h"
#include "src/screens/ui/newPreloader.h"
#include "src/screens/ui/newsLinkItem.h"
#include "src/screens/ui/searchLinkItem.h"
#include "src/screens/zorvane.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/contents/DynamicLinks.h"
#include "src/shell/contents/ParagPage.h"

#include "platform/core/ClassRegistry.h"

namespace app {

// The dotted prefixes belong to the names only; the classes themselves sit in the app namespace.
// No name is given twice here, and a new entry should keep it so.
void addScreensClasses(rt::ClassRegistry& registry)
{
    // The application's own class has the bare name, without a group such as "ui" or "links".
    registry.add<zorvane>("zorvane");
    registry.add<newPreloader>("zorvane.ui.newPreloader");
    registry.add<NameDispacher>("zorvane.ui.NameDispacher");
    // The last part of the name repeats the class as it is spelled, small first letter and odd
    // spelling included. Tidying a name on one side only would break the match with whatever asks
    // for it.
    registry.add<menuLevel2_36>("zorvane.ui.menuLevel2_36");
    registry.add<TabItem>("zorvane.ui.TabItem");
    registry.add<SearchEstateFristPage>("zorvane.ui.SearchEstateFristPage");
    registry.add<SearchMourItem>("zorvane.ui.SearchMourItem");
    registry.add<SearchListEstate>("zorvane.ui.SearchListEstate");
    registry.add<searchLinkItem>("zorvane.ui.searchLinkItem");
    // This class is added twice, and the second name has no "zorvane.ui." prefix. Both must stay
    // bound to it, or one of the two ways to the page would lose its behaviour.
    registry.add<FileInformation>("zorvane.ui.FileInformation");
    // A favourite's row opens the same details page.
    registry.add<FileInformation>("favoritFileInformation");
    registry.add<FileInformationLinkItem>("zorvane.ui.FileInformationLinkItem");
    registry.add<FileInformationTabe>("zorvane.ui.FileInformationTabe");
    registry.add<FavoritButton>("zorvane.ui.FavoritButton");
    registry.add<FavoritListState>("zorvane.ui.FavoritListState");
    registry.add<GetNearestGPSUi>("zorvane.ui.GetNearestGPSUi");
    registry.add<PutNotificationUi>("zorvane.ui.PutNotificationUi");
    registry.add<PutInquiryUi>("zorvane.ui.PutInquiryUi");
    registry.add<PutCaseForm1>("zorvane.ui.PutCaseForm1");
    registry.add<ZorvaneLink>("zorvane.ui.ZorvaneLink");
    // The one-line text looks of the screens' drawings.
    for (auto const* look :
        { "ChoiceText", "RowText", "PriceText", "CaptionText", "FactText", "HalfChoiceText" })
        registry.add<TitleText>(std::string("zorvane.ui.look.") + look);
    // The look names describe a use and not a class: this one and NewsPhoto further down are both
    // LightImage, so a change to that class shows in both.
    registry.add<LightImage>("zorvane.ui.look.DetailPhoto");
    registry.add<DataNews>("zorvane.ui.DataNews");
    registry.add<newsLinkItem>("zorvane.ui.newsLinkItem");
    registry.add<GetDataNewsContentUi>("zorvane.ui.GetDataNewsContentUi");
    registry.add<Cognizable>("zorvane.ui.Cognizable");
    registry.add<KnowLinkItem>("zorvane.ui.KnowLinkItem");
    registry.add<cognizableContent>("zorvane.ui.cognizableContent");
    registry.add<About>("zorvane.ui.About");
    // A class of its own although its name has the look prefix, so the prefix alone does not mark
    // a shared class.
    registry.add<SubPageDispatcher>("zorvane.ui.look.SubPageDispatcher");
    // Pages with no behaviour of their own: what they show is drawn.
    registry.add<rt::MovieClip>("zorvane.ui.SocialNetworksForm");
    registry.add<rt::MovieClip>("zorvane.ui.ContactUs");
    // The link clips have a group of their own, "zorvane.links.", and a separate class for each
    // name, unlike the looks that share one.
    registry.add<Aparat>("zorvane.links.Aparat");
    registry.add<Facebook>("zorvane.links.Facebook");
    registry.add<GooglePlus>("zorvane.links.GooglePlus");
    registry.add<Instagram>("zorvane.links.Instagram");
    registry.add<Linkedin>("zorvane.links.Linkedin");
    registry.add<Zorvane24Url>("zorvane.links.Zorvane24Url");
    registry.add<RSS>("zorvane.links.RSS");
    registry.add<Telegram>("zorvane.links.Telegram");
    registry.add<Twitter>("zorvane.links.Twitter");
    // The parts of the information pages' drawings.
    for (auto const* look : { "NewsDate", "ArticleTitle" })
        registry.add<TitleText>(std::string("zorvane.ui.look.") + look);
    // The full name is put together here, for example "zorvane.ui.look." and "PageHeadline" give
    // "zorvane.ui.look.PageHeadline". Searching the sources for the whole name therefore finds
    // nothing; search for its last part. The prefix is made a std::string first because two
    // character pointers cannot be joined with a plus sign.
    for (auto const* look : { "NewsHeadline", "PageHeadline", "InfoParagraph" })
        registry.add<TextParag>(std::string("zorvane.ui.look.") + look);
    // Both lists are the same class under two names. PagedSearchList looks for its list by the
    // class DynamicLinks and not by name, and a page where it finds none runs without a list.
    for (auto const* look : { "NewsList", "ArticleList" })
        registry.add<DynamicLinks>(std::string("zorvane.ui.look.") + look);
    registry.add<LightImage>("zorvane.ui.look.NewsPhoto");
    // InformationPage holds its text area as a ParagPage and its headline as a TextParag, so the
    // class bound to such a look matters as much as its name.
    registry.add<ParagPage>("zorvane.ui.look.InfoParagPage");
    registry.add<DynamicLinks>("zorvane.ui.look.DetailsList");
    // The form fields.
    registry.add<ComponentManager>("zorvane.components.ComponentManager");
    // Field names use the "zorvane.components." group, and each one here has its own class.
    registry.add<ChekBoxSingel>("zorvane.components.ChekBoxSingel");
    registry.add<Email>("zorvane.components.Email");
    registry.add<Mobile>("zorvane.components.Mobile");
    registry.add<Password>("zorvane.components.Password");
    registry.add<UserName>("zorvane.components.UserName");
    registry.add<TextBoxSender>("zorvane.components.TextBoxSender");
    registry.add<NumberBoxSender>("zorvane.components.NumberBoxSender");
    registry.add<PriceBoxSender>("zorvane.components.PriceBoxSender");
    registry.add<AddImage>("zorvane.components.AddImage");
    registry.add<ComboBoxSender>("zorvane.components.ComboBoxSender");
    // This look sits under "zorvane.components.look.", not under the "zorvane.ui.look." of the
    // others, so it is written out in full and not added to a loop above.
    registry.add<TitleText>("zorvane.components.look.OptionTitle");
    registry.add<GPS>("zorvane.components.GPS");
    registry.add<ImageZorv>("zorvane.ui.ImageZorv");
    registry.add<GallaryListItemList>("zorvane.ui.GallaryListItemList");
    registry.add<BitmapImage>("zorvane.image.BitmapImage");
    // DynamicLinks stands under four names in all: NewsList, ArticleList, DetailsList and this
    // one. Giving one of them a behaviour of its own takes a separate class bound to that name.
    registry.add<DynamicLinks>("zorvane.ui.look.PhotoList");
}

}
