/*
 * Plays three journeys that start on home: subscribing to a search alert, sending an inquiry, and
 * opening a listing from the map of nearby ones. The two forms share one path: fill in, send, wait
 * for the service's notice, then go back past it. The map journey scripts the device's position
 * and plays the part of the map page itself, by navigating the web view to the address that
 * reports a tapped marker.
 */
#include "tests/journeys/JourneyRun.h"

#include "src/client/StaticVar.h"
#include "src/client/webservice/restServices/GetNearestGPS.h"
#include "src/screens/support/FormNotices.h"
#include "src/screens/ui/GetNearestGPSUi.h"

#include "platform/device/GeoPosition.h"

#include <cstdio>

namespace app::test {

namespace {

    // The notice shown while a request is under way; send() takes any other text as the end of the
    // wait.
    std::string const pleaseWait = "لطفا منتظر بمانید";

    // The characters the map page escapes in what it reports, as %XX.
    std::string percentEncoded(std::string const& text)
    {
        std::string out;
        for (char c : text) {
            // A listed character becomes its hex code, so { turns into %7B; other bytes, those of
            // UTF-8 text included, pass unchanged.
            if (std::string_view("\"{}[]:, /").find(c) == std::string_view::npos) {
                out += c;
            } else {
                // Room for the percent sign, two digits and the closing null.
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                out += escaped;
            }
        }
        return out;
    }

    class HomeJourney : public JourneyRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // Taps the send button and waits until the service has answered.
        void send(std::string_view button)
        {
            tap(button);
            // An empty notice ends this wait too, so the callers check which text came.
            EXPECT_TRUE(hand().waitUntil([this] { return noticeText() != pleaseWait; }));
        }
        // The notice on show first takes the back key, then the page leaves for home.
        void backHomePastTheNotice(std::string const& page)
        {
            // The page id stays the same here, so it is the empty notice text that proves what the
            // key closed.
            backTo(page);
            EXPECT_TRUE(noticeText().empty());
            backTo("home");
        }
    };

}

TEST_P(HomeJourney, aSearchAlertIsSubscribedFromHome)
{
    startJourney(GetParam());
    tap("page_3");
    ASSERT_TRUE(reachPage("page_3"));
    typeInto("location_mc", "سعادت آباد");
    tap("kind_mc");
    choose("رهن و اجاره");
    typeInto("priceBoxCseId3_mc/price_mc", "2000000000");
    typeInto("priceBoxCseId3_mc/price2_mc", "40000000");
    typeInto("mobile_mc", "09121234567");
    typeInto("email_mc", "ali@mail.com");
    send("search_mc");
    EXPECT_EQ(noticeText(), FormNotices::sent);
    expectScreen("journey-alert-sent-" + GetParam());
    backHomePastTheNotice("page_3");
}

TEST_P(HomeJourney, anInquiryIsSentFromHome)
{
    startJourney(GetParam());
    tap("page_7");
    ASSERT_TRUE(reachPage("page_7"));
    tap("Inquiry_list2_mc");
    choose("مشاوره حقوقی");
    typeInto("Inquiry_Text_mc", "درباره قرارداد اجاره سوال دارم");
    typeInto("mobile_mc", "09121234567");
    typeInto("email_mc", "ali.rezaei@mail.com");
    send("submit_mc");
    EXPECT_EQ(noticeText(), FormNotices::sent);
    expectScreen("journey-inquiry-sent-" + GetParam());
    backHomePastTheNotice("page_7");
}

TEST_P(HomeJourney, nearMeShowsTheNearestListingsAndATappedOneOpens)
{
    startJourney(GetParam());
    m_backend->device().scriptedGeolocation().report({ .latitude = 35.7219, .longitude = 51.3347 });
    tap("page_4");
    ASSERT_TRUE(reachPage("page_4"));
    auto near = page<GetNearestGPSUi>();
    ASSERT_TRUE(near);
    // The position is reported both before and after the page opens, so the journey does not
    // depend on which report the page takes up.
    m_backend->device().scriptedGeolocation().report({ .latitude = 35.7219, .longitude = 51.3347 });
    ASSERT_TRUE(hand().waitUntil([&near] { return near->mapView() != nullptr; }, 2000));
    hand().wait(60);
    ASSERT_TRUE(near->caller() && !near->caller()->data->empty());
    // Kept as a copy, because it is still needed after the map page has been left.
    auto code = *near->caller()->data->front()->IdCase;
    auto views = m_backend->device().webViews();
    // The device also lists views that are detached or disposed; only the one on screen counts.
    std::erase_if(views, [](auto const& view) { return !view->isAttached() || view->isDisposed(); });
    ASSERT_EQ(views.size(), 1u);
    auto view = views.front();
    ASSERT_FALSE(view->scriptCalls().empty());
    EXPECT_NE(view->scriptCalls().back().find(code), std::string::npos)
        << "the nearest listing is on the map";

    // A finger on the listing's marker: the map page reports it as pages do, by its own address.
    auto base = view->location().substr(0, view->location().find("?~"));
    // The report follows the ?~ mark. Cutting the location there first keeps an earlier report
    // from being carried along, and a location without the mark is kept whole.
    view->navigateFromPage(base + "?~"
        + percentEncoded(R"({"loaction":[],"seledted":{"lat":35.7,"lng":51.4,"id":")" + code
            + R"(","label":"","title":"","icon":null}})"));
    ASSERT_TRUE(reachPage("page_fileInformation"));
    // The code is text in the nearby list but a number in the details.
    EXPECT_EQ(StaticVar::contentInformation()->IdCase, std::stod(code));
    EXPECT_TRUE(view->isDisposed()) << "leaving the map removes it";
    backTo("page_4");
    backTo("home");
    expectScreen("shell-home-" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomeJourney, ::testing::Values("desktop", "android"));

}
