/*
 * Fills in and sends two forms, one for alerts and one for inquiries, and compares the notice
 * shown and the variables the service recorded. A shared base fixture reads requests, field texts
 * and notices; the two derived ones open their page, wait for its lookup lists and type valid
 * input. The lists have to arrive first, because the pickers stay shut and the form counts as
 * incomplete without them. Faults are set on the service before the request they should hit. The
 * clock is moved with advance, while waitFor gives the service time to answer.
 */
#include "tests/screens/ScreensRun.h"

#include "src/client/webservice/restServices/GetInquiryType.h"
#include "src/client/webservice/restServices/PutInquiry.h"
#include "src/client/webservice/restServices/PutNotification.h"
#include "src/screens/support/FormNotices.h"
#include "src/screens/ui/PutInquiryUi.h"
#include "src/screens/ui/PutNotificationUi.h"
#include "src/shell/PopMenu1.h"

#include "platform/display/TextField.h"

#include <algorithm>
#include <map>

namespace app::test {

namespace {

    // Notices are told apart by their exact text, so these strings have to match the app's letter
    // for letter.
    std::string const pleaseWait = "لطفا منتظر بمانید";
    std::string const noInternet = "دسترسی به اینترنت امکان پذیر نمی باشد";

    class FormJourney : public ScreensRun, public ::testing::WithParamInterface<std::string> {
    protected:
        // The query of the last request the service got for the endpoint.
        std::map<std::string, std::string> lastQuery(std::string const& endpoint) const
        {
            // The list is copied once, so that both reverse iterators belong to the same sequence.
            // The walk from the end stops at the newest match; an endpoint that was not asked
            // gives an empty map.
            auto requests = service().requests();
            for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
                if (it->endpoint == endpoint)
                    return it->query;
            }
            return {};
        }
        std::size_t requestCount(std::string const& endpoint) const
        {
            auto requests = service().requests();
            return std::ranges::count_if(
                requests, [&endpoint](auto const& request) { return request.endpoint == endpoint; });
        }
        std::string fieldText(rt::DisplayObjectContainer const& box) const
        {
            // A box without a value field reads as an empty string, the same as a field with
            // nothing in it.
            auto field = Obj::get<rt::TextField>("valueText", &box);
            return field ? field->text() : std::string();
        }
        void closeNotice()
        {
            // Clears the notice by hand so that the next check starts from an empty one. Otherwise
            // a leftover notice could satisfy a following case that expects the same text.
            ui::Hints::hide();
            settle();
        }
        // Taps the button and waits until the service has answered and the wait notice is gone.
        void sendAndWait(rt::DisplayObjectContainer const& button)
        {
            // This counts on the tap putting up the wait notice at once. If the notice were still
            // empty after the tap, the condition would hold immediately and the wait would end
            // before the answer.
            tapOn(button);
            EXPECT_TRUE(waitAndSettle([this] { return noticeText() != pleaseWait; }));
        }
    };

    class AlertJourney : public FormJourney {
    protected:
        // The alert page with its two lookup lists arrived.
        std::shared_ptr<PutNotificationUi> openAlertPage()
        {
            navigate("page_3", 1);
            settle();
            auto alert = page<PutNotificationUi>();
            EXPECT_TRUE(alert);
            // The kind list has arrived when its id leaves -1. The case list cannot be judged that
            // way, since its first entry has the id -1 itself, so its title is checked instead.
            EXPECT_TRUE(waitAndSettle([] {
                return PutNotificationUi::form().kindId != -1 && !PutNotificationUi::form().caseTitle.empty();
            }));
            return alert;
        }
        void fillForRent(PutNotificationUi& alert, std::string const& email)
        {
            typeInto(*part(alert, "location_mc"), "سعادت آباد");
            // The kind is chosen before the prices, because the pair of price boxes shows only for
            // mortgage and rent.
            tapOn(*part(alert, "kind_mc"));
            choose("رهن و اجاره");
            typeInto(*part(alert, "priceBoxCseId3_mc/price_mc"), "2000000000");
            typeInto(*part(alert, "priceBoxCseId3_mc/price2_mc"), "40000000");
            typeInto(*part(alert, "mobile_mc"), "09121234567");
            typeInto(*part(alert, "email_mc"), email);
        }
    };

    class InquiryJourney : public FormJourney {
    protected:
        // The inquiry page with its type list arrived.
        std::shared_ptr<PutInquiryUi> openInquiryPage()
        {
            navigate("page_7", 1);
            settle();
            auto inquiry = page<PutInquiryUi>();
            EXPECT_TRUE(inquiry);
            // The number is -1 until the type list arrives, and then becomes that of the first
            // entry.
            EXPECT_TRUE(waitAndSettle([] { return PutInquiryUi::form().InquiryListNum != -1; }));
            return inquiry;
        }
        void fill(PutInquiryUi& inquiry, std::string const& email)
        {
            tapOn(*part(inquiry, "Inquiry_list2_mc"));
            choose("مشاوره حقوقی");
            typeInto(*part(inquiry, "Inquiry_Text_mc"), "درباره قرارداد اجاره سوال دارم");
            typeInto(*part(inquiry, "mobile_mc"), "09121234567");
            typeInto(*part(inquiry, "email_mc"), email);
        }
    };

}

TEST_P(AlertJourney, anAlertForMortgageAndRentIsAcceptedAndSaysSoForEightSeconds)
{
    startHome(GetParam());
    auto alert = openAlertPage();
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->showsPricePair());
    fillForRent(*alert, "ali.rezaei@mail.com");
    EXPECT_TRUE(alert->showsPricePair());
    // The separators are for display only: the same price goes out as plain digits in a4 below.
    EXPECT_EQ(fieldText(*part(*alert, "priceBoxCseId3_mc/price_mc")), "2,000,000,000");
    expectScreen("alerts-form-" + GetParam());
    sendAndWait(*part(*alert, "search_mc"));
    EXPECT_EQ(noticeText(), FormNotices::sent);
    auto query = lastQuery("PutNotification");
    // The whole map is compared, so an extra or a missing variable fails as well. The case was
    // left alone and goes out as -1; a4 is the first price and a7 the second.
    std::map<std::string, std::string> const expected { { "a1", "سعادت آباد" }, { "a2", "3" }, { "a3", "-1" },
        { "a4", "2000000000" }, { "a5", "09121234567" }, { "a6", "ali.rezaei@mail.com" },
        { "a7", "40000000" } };
    EXPECT_EQ(query, expected);
    expectScreen("alerts-accepted-" + GetParam());

    // The two steps straddle the eight seconds: at 6,500 the notice must still be there, at 8,500
    // in total it must be gone.
    m_backend->advance(6'500);
    settle();
    EXPECT_EQ(noticeText(), FormNotices::sent);
    m_backend->advance(2'000);
    settle();
    EXPECT_EQ(noticeText(), "");
    // An accepted alert does not empty the form.
    EXPECT_EQ(PutNotificationUi::form().email, "ali.rezaei@mail.com");
}

TEST_P(AlertJourney, anAlertToAnAddressTheServiceCannotReachIsRefused)
{
    startHome(GetParam());
    auto alert = openAlertPage();
    ASSERT_TRUE(alert);
    fillForRent(*alert, "ali@mail.invalid");
    sendAndWait(*part(*alert, "search_mc"));
    EXPECT_EQ(noticeText(), FormNotices::notSent);
    // The address passes the form's own check and is sent; the refusal is the service's answer.
    EXPECT_EQ(lastQuery("PutNotification")["a6"], "ali@mail.invalid");
    expectScreen("alerts-refused-" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, AlertJourney, ::testing::Values("desktop", "android"));

// The checks run in a fixed order: missing fields, mobile number, price, email address. The first
// one that fails decides the notice, and the price may be left out.
TEST_F(AlertJourney, badInputGetsTheNoticeOfItsFirstFaultAndNothingIsSent)
{
    startHome();
    auto alert = openAlertPage();
    ASSERT_TRUE(alert);
    // Nothing typed: the region box shows its hint, which is no region.
    tapOn(*part(*alert, "search_mc"));
    EXPECT_EQ(noticeText(), FormNotices::incomplete);
    closeNotice();
    struct Case {
        char const* region;
        char const* mobile;
        char const* price;
        char const* email;
        std::string notice;
    };
    // Mobile numbers of 10 and 16 digits are refused, while those of 11 and 15 get past that check
    // and reach the next one. The row with both a bad price and a bad address expects the price
    // notice, which shows their order.
    Case const cases[] = {
        { "تهران", "09121234567", "", "", FormNotices::incomplete },
        { "تهران", "0912123456", "", "ali@mail.com", FormNotices::badMobile },
        { "تهران", "0912123456789012", "", "ali@mail.com", FormNotices::badMobile },
        { "تهران", "0912 1234567", "", "ali@mail.com", FormNotices::badMobile },
        { "تهران", "09121234567", "12 000", "not-an-address", FormNotices::badPrice },
        { "تهران", "091212345678901", "", "ali@mail", FormNotices::badEmail },
        { "تهران", "09121234567", "12000", "ali@", FormNotices::badEmail },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.mobile + std::string(" ") + c.price + " " + c.email);
        // All four fields are typed anew for each case, so nothing from the case before can decide
        // the notice.
        typeInto(*part(*alert, "location_mc"), c.region);
        typeInto(*part(*alert, "mobile_mc"), c.mobile);
        typeInto(*part(*alert, "priceBox_mc/price_mc"), c.price);
        typeInto(*part(*alert, "email_mc"), c.email);
        tapOn(*part(*alert, "search_mc"));
        // No wait is needed here: the form judges its input within the tap, before any request.
        EXPECT_EQ(noticeText(), c.notice);
        closeNotice();
    }
    // Covers the empty attempt and the seven cases together.
    EXPECT_EQ(requestCount("PutNotification"), 0u);
    // A price box emptied again is a price not given, and clears the mark.
    typeInto(*part(*alert, "priceBox_mc/price_mc"), "");
    // The last case left 12000 in the box, so -1 here comes from emptying it and not from a price
    // that was never set.
    EXPECT_EQ(PutNotificationUi::form().price, -1);
    EXPECT_FALSE(PutNotificationUi::form().priceIsInvalid);
}

TEST_F(AlertJourney, theRentIsSentOnlyWhileItsBoxShowsAndIsKeptMeanwhile)
{
    startHome();
    auto alert = openAlertPage();
    ASSERT_TRUE(alert);
    fillForRent(*alert, "ali@mail.com");
    tapOn(*part(*alert, "kind_mc"));
    choose("فروش");
    EXPECT_FALSE(alert->showsPricePair());
    // The first price typed for the rent is still in the form, so the single box is emptied to
    // have a4 go out as -1.
    typeInto(*part(*alert, "priceBox_mc/price_mc"), "");
    sendAndWait(*part(*alert, "search_mc"));
    EXPECT_EQ(noticeText(), FormNotices::sent);
    auto query = lastQuery("PutNotification");
    EXPECT_EQ(query["a2"], "1");
    EXPECT_EQ(query["a4"], "-1");
    EXPECT_EQ(query["a7"], "-1");
    // The rent stays in the form while a7 went out as -1, which is why switching the kind back can
    // show and send it again.
    EXPECT_EQ(PutNotificationUi::form().price2, 40'000'000);

    closeNotice();
    tapOn(*part(*alert, "kind_mc"));
    choose("رهن و اجاره");
    EXPECT_TRUE(alert->showsPricePair());
    EXPECT_EQ(fieldText(*part(*alert, "priceBoxCseId3_mc/price2_mc")), "40,000,000");
    sendAndWait(*part(*alert, "search_mc"));
    EXPECT_EQ(lastQuery("PutNotification")["a7"], "40000000");
}

TEST_F(AlertJourney, comingBackShowsWhatWasTypedWithTheFirstEntriesAndTheSinglePriceBox)
{
    startHome();
    auto alert = openAlertPage();
    ASSERT_TRUE(alert);
    fillForRent(*alert, "ali@mail.com");
    tapOn(*part(*alert, "case_mc"));
    choose("آپارتمان");
    // Moves the case off its first entry, so that the -1 expected after coming back proves a
    // reset.
    EXPECT_EQ(PutNotificationUi::form().caseId, 1);
    navigate("home", 0);
    settle(60);
    // Lets go of the old page, so that the test does not keep it alive while the new one opens.
    alert.reset();
    auto again = openAlertPage();
    ASSERT_TRUE(again);
    auto const& f = PutNotificationUi::form();
    EXPECT_EQ(f.kindId, 1);
    EXPECT_EQ(f.kindTitle, "فروش");
    EXPECT_EQ(f.caseId, -1);
    EXPECT_EQ(f.caseTitle, "همه موارد");
    EXPECT_FALSE(again->showsPricePair());
    EXPECT_EQ(f.locationEstate, "سعادت آباد");
    // The kept prices come back as plain digits, without the separators that typing puts in.
    EXPECT_EQ(fieldText(*part(*again, "priceBox_mc/price_mc")), "2000000000");
    // The second price box is filled as well, although the single box is the one that shows for
    // the first kind.
    EXPECT_EQ(fieldText(*part(*again, "priceBoxCseId3_mc/price2_mc")), "40000000");
    EXPECT_EQ(fieldText(*part(*again, "mobile_mc")), "09121234567");
    EXPECT_EQ(fieldText(*part(*again, "email_mc")), "ali@mail.com");
}

TEST_F(AlertJourney, theBackKeyOnTheWaitNoticeDropsTheAnswer)
{
    startHome();
    auto alert = openAlertPage();
    ASSERT_TRUE(alert);
    fillForRent(*alert, "ali@mail.com");
    // The stalled answer keeps the wait notice up, which leaves time to press the back key while
    // the request is pending.
    service().faults().set("PutNotification", { .mode = listing::FaultMode::Stall });
    tapOn(*part(*alert, "search_mc"));
    EXPECT_EQ(noticeText(), pleaseWait);
    EXPECT_FALSE(m_backend->pressBack());
    settle();
    EXPECT_EQ(noticeText(), "");
    // The held answer is let go only after the notice has been dismissed, so it arrives late on
    // purpose.
    service().faults().release();
    service().faults().clear();
    // A condition that never holds turns waitFor into a plain pause, here to let the late answer
    // come in. It must neither bring up a notice nor reach the caller's data.
    waitFor([] { return false; }, 500);
    settle();
    EXPECT_EQ(noticeText(), "");
    EXPECT_TRUE(alert->sendCaller()->data->empty());
}

TEST_F(AlertJourney, aFailedSendSaysNoInternetAndIsNotRepeated)
{
    startHome();
    auto alert = openAlertPage();
    ASSERT_TRUE(alert);
    fillForRent(*alert, "ali@mail.com");
    service().faults().set("PutNotification", { .mode = listing::FaultMode::Status });
    tapOn(*part(*alert, "search_mc"));
    EXPECT_TRUE(waitAndSettle([this] { return noticeText() == noInternet; }));
    // The count is taken once the failure has shown, and any later request would raise it.
    auto sent = requestCount("PutNotification");
    // Thirty seconds is longer than the twenty after which the lookup lists are asked for again in
    // the next test.
    m_backend->advance(30'000);
    waitFor([] { return false; }, 300);
    EXPECT_EQ(requestCount("PutNotification"), sent);
}

TEST_F(AlertJourney, withoutTheServiceTheListsAreAskedForAgainUntilThePageIsLeft)
{
    // Both lists have to fail from the start; set after the page had opened, the faults could come
    // too late for the first requests.
    for (auto const* list : { "GetDataRequestKind", "GetDataRequestCase" })
        service().faults().set(list, { .mode = listing::FaultMode::Drop });
    startHome();
    navigate("page_3", 1);
    settle();
    auto alert = page<PutNotificationUi>();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == noInternet; }));
    closeNotice();
    EXPECT_TRUE(Obj::get("preLoader_mc", alert.get())->isVisible());
    tapOn(*part(*alert, "kind_mc"));
    auto picker = findIn<PopMenu1>(*m_shell);
    ASSERT_TRUE(picker);
    // The picker exists in the shell but must stay hidden, since there is no entry to offer.
    EXPECT_FALSE(picker->isShown());
    auto asked = requestCount("GetDataRequestCase");
    m_backend->advance(20'000);
    // Moving the clock sets off the repeat, but the service records it a little later, hence the
    // wait.
    EXPECT_TRUE(waitFor([this, asked] { return requestCount("GetDataRequestCase") > asked; }));

    navigate("home", 0);
    settle(60);
    // A request already under way when the page was left is given time to be recorded, so that it
    // is not taken for a repeat below.
    waitFor([] { return false; }, 300);
    auto afterLeaving = requestCount("GetDataRequestCase");
    // 45 seconds would hold two repeats of twenty seconds if leaving the page had not stopped
    // them.
    m_backend->advance(45'000);
    waitFor([] { return false; }, 300);
    EXPECT_EQ(requestCount("GetDataRequestCase"), afterLeaving);
    EXPECT_EQ(PutNotificationUi::form().kindId, -1);
}

TEST_P(InquiryJourney, anInquiryIsAcceptedWithTheAddressSecondAndTheMobileThird)
{
    startHome(GetParam());
    auto inquiry = openInquiryPage();
    ASSERT_TRUE(inquiry);
    // The first entry is selected without a tap; the choice made in fill then moves the number
    // from 1 to 3.
    EXPECT_EQ(PutInquiryUi::form().InquiryListNum, 1);
    fill(*inquiry, "ali.rezaei@mail.com");
    EXPECT_EQ(PutInquiryUi::form().InquiryListNum, 3);
    expectScreen("inquiry-form-" + GetParam());
    sendAndWait(*part(*inquiry, "submit_mc"));
    EXPECT_EQ(noticeText(), FormNotices::sent);
    // The two contact fields stand the other way round than in the alert, which sends the mobile
    // number in a5 and the address in a6.
    std::map<std::string, std::string> const expected { { "a1", "3" }, { "a2", "ali.rezaei@mail.com" },
        { "a3", "09121234567" }, { "a4", "درباره قرارداد اجاره سوال دارم" } };
    EXPECT_EQ(lastQuery("PutInquiry"), expected);
    expectScreen("inquiry-accepted-" + GetParam());
}

TEST_P(InquiryJourney, anInquiryWithAnAddressTheServiceCannotReachIsRefused)
{
    startHome(GetParam());
    auto inquiry = openInquiryPage();
    ASSERT_TRUE(inquiry);
    fill(*inquiry, "ali@mail.invalid");
    sendAndWait(*part(*inquiry, "submit_mc"));
    EXPECT_EQ(noticeText(), FormNotices::notSent);
    expectScreen("inquiry-refused-" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, InquiryJourney, ::testing::Values("desktop", "android"));

// An empty field outranks a malformed one: the third case has a mobile number that is too short
// and no address, and expects the notice for missing input.
TEST_F(InquiryJourney, badInputGetsTheNoticeOfItsFirstFaultAndNothingIsSent)
{
    startHome();
    auto inquiry = openInquiryPage();
    ASSERT_TRUE(inquiry);
    struct Case {
        char const* text;
        char const* mobile;
        char const* email;
        std::string notice;
    };
    // As in the alert form, 10 and 16 digits or a space in the mobile number are refused, and a
    // bad mobile number is reported before a bad address.
    Case const cases[] = {
        { "", "09121234567", "ali@mail.com", FormNotices::incomplete },
        { "سوال", "", "ali@mail.com", FormNotices::incomplete },
        { "سوال", "0912123456", "", FormNotices::incomplete },
        { "سوال", "0912123456", "not-an-address", FormNotices::badMobile },
        { "سوال", "0912123456789012", "ali@mail.com", FormNotices::badMobile },
        { "سوال", "0912 1234567", "ali@mail.com", FormNotices::badMobile },
        { "سوال", "09121234567", "ali@mail", FormNotices::badEmail },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text + std::string(" ") + c.mobile + " " + c.email);
        typeInto(*part(*inquiry, "Inquiry_Text_mc"), c.text);
        typeInto(*part(*inquiry, "mobile_mc"), c.mobile);
        typeInto(*part(*inquiry, "email_mc"), c.email);
        tapOn(*part(*inquiry, "submit_mc"));
        EXPECT_EQ(noticeText(), c.notice);
        closeNotice();
    }
    EXPECT_EQ(requestCount("PutInquiry"), 0u);
}

TEST_F(InquiryJourney, withoutTheTypeListThePickerStaysShutAndTheFormAsksForEveryField)
{
    service().faults().set("GetInquiryType", { .mode = listing::FaultMode::Drop });
    startHome();
    navigate("page_7", 1);
    settle();
    auto inquiry = page<PutInquiryUi>();
    ASSERT_TRUE(inquiry);
    ASSERT_TRUE(waitAndSettle([this] { return noticeText() == noInternet; }));
    closeNotice();
    // Taken after the first failure; the end of the test expects the same count, unlike the alert
    // lists, which are asked for again.
    auto asked = requestCount("GetInquiryType");
    tapOn(*part(*inquiry, "Inquiry_list2_mc"));
    auto picker = findIn<PopMenu1>(*m_shell);
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->isShown());
    EXPECT_TRUE(Obj::get("preLoader_mc", inquiry.get())->isVisible());
    typeInto(*part(*inquiry, "Inquiry_Text_mc"), "سوال");
    typeInto(*part(*inquiry, "mobile_mc"), "09121234567");
    typeInto(*part(*inquiry, "email_mc"), "ali@mail.com");
    tapOn(*part(*inquiry, "submit_mc"));
    // Text, mobile number and address are all valid here, so the type that could not be chosen is
    // what makes the form incomplete.
    EXPECT_EQ(noticeText(), FormNotices::incomplete);
    // Nothing is asked for again.
    m_backend->advance(30'000);
    waitFor([] { return false; }, 300);
    EXPECT_EQ(requestCount("GetInquiryType"), asked);
}

TEST_F(InquiryJourney, leavingThePageDropsAPendingSend)
{
    startHome();
    auto inquiry = openInquiryPage();
    ASSERT_TRUE(inquiry);
    fill(*inquiry, "ali@mail.com");
    service().faults().set("PutInquiry", { .mode = listing::FaultMode::Stall });
    tapOn(*part(*inquiry, "submit_mc"));
    // Only the notice is hidden; the request stays pending, so that leaving the page is what has
    // to drop it.
    closeNotice();
    navigate("home", 0);
    settle(60);
    service().faults().release();
    service().faults().clear();
    waitFor([] { return false; }, 500);
    settle();
    EXPECT_EQ(noticeText(), "");
    // The test's pointer keeps the page object alive after leaving, so its caller can still be
    // read.
    EXPECT_TRUE(inquiry->sendCaller()->data->empty());
}

}
