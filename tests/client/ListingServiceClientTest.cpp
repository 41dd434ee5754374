/*
 * Runs the real client callers against a sample listing service started inside the test program,
 * covering submission, search, sign-in, paging, inquiries and alerts. The service starts once,
 * before the first fixture is built, and the fixture's constructor then points the client at its
 * address. Tests fill a request, load it through loadOnce and compare the reported events before
 * they read the caller's data. A refusal by the service still arrives as SERVER_RESULT, so
 * acceptance is checked separately. The database is shared by the tests, so rows stored by one
 * remain for those after it.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/webservice/restServices/GetDataKnown.h"
#include "src/client/webservice/restServices/GetDataKnownSearch.h"
#include "src/client/webservice/restServices/GetDataNews.h"
#include "src/client/webservice/restServices/GetDataNewsSearch.h"
#include "src/client/webservice/restServices/GetInquiryType.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/client/webservice/restServices/GetUserPass.h"
#include "src/client/webservice/restServices/PutCase.h"
#include "src/client/webservice/restServices/PutInquiry.h"
#include "src/client/webservice/restServices/PutNotification.h"

#include "platform/io/Base64.h"
#include "platform/io/ImageCodec.h"

#include "tests/support/TemporaryFolder.h"
#include "tools/listing-service/ListingService.h"

#include <gtest/gtest.h>

#include <set>

namespace app::test {

namespace {

    using Strings = std::vector<std::string>;

    // Makes a small one-colour JPEG as Base64 text. The buffer holds 24 * 16 * 4 = 1536 bytes, all
    // set to 200; the loop then steps four bytes at a time and overwrites the first byte of each
    // pixel. Calls with different red values therefore give different pictures. value() expects
    // the encoding to have succeeded.
    std::string jpegBase64(std::uint8_t red)
    {
        rt::RasterImage image { .width = 24, .height = 16, .rgba = {} };
        image.rgba.assign(static_cast<std::size_t>(24 * 16 * 4), 200);
        for (std::size_t i = 0; i < image.rgba.size(); i += 4)
            image.rgba[i] = red;
        return rt::Base64::encode(rt::ImageCodec::encodeJpeg(image, 100).value());
    }

    // The client against the sample listing service, one for the test program, on a fresh
    // database.
    class ListingServiceClientTest : public ClientFixture {
    public:
        // Creates the folder first because the database file is placed in it. If the start fails,
        // ASSERT leaves this function with s_service still null, which is why the tests begin by
        // asserting it.
        static void SetUpTestSuite()
        {
            if (s_service)
                return;
            s_folder = std::make_unique<rt::test::TemporaryFolder>();
            auto started = listing::ListingService::start({ .database = *s_folder / "listings.sqlite" });
            ASSERT_TRUE(started.isOk()) << started.error();
            s_service = std::move(started.value());
        }
        static void TearDownTestSuite()
        {
            // The service goes before the folder, so that the database is no longer in use when
            // its directory is removed.
            s_service.reset();
            s_folder.reset();
        }

    protected:
        ListingServiceClientTest()
        {
            // Runs after the base fixture's constructor. The null test matters when the service
            // did not start: the constructor must not dereference it, and the test body then
            // reports the failure.
            if (s_service)
                RestZorvService::setUp(s_service->serviceUrl());
        }

        static inline std::unique_ptr<rt::test::TemporaryFolder> s_folder;
        static inline std::unique_ptr<listing::ListingService> s_service;
    };

    TEST_F(ListingServiceClientTest, aSubmissionWithThreePhotosIsStoredAndFound)
    {
        ASSERT_TRUE(s_service);
        auto draft = std::make_shared<PutCaseRequest>();
        draft->Age = "5";
        draft->Comment = "نورگیر عالی\nنزدیک مترو";
        draft->Confine = "کوچه شقایق";
        draft->Family = "نگار امینی";
        draft->Floor = "3";
        draft->Unit = "7";
        draft->Mobile = "09171234567";
        draft->EmailAddress = "negar@example.com";
        draft->TelUser = "07136123456";
        draft->CaseSide = 2;
        draft->CountBed = 2;
        draft->CountFloor = 5;
        draft->CountUnit = 10;
        draft->Garmayesh = 3;
        draft->Sarmayesh = 2;
        draft->KindCabinet = 2;
        draft->KindKitchen = 1;
        draft->KindRoof = 3;
        draft->Nama = 1;
        draft->Windows = 1;
        draft->kindService = 3;
        draft->Metraj = 132.5;
        // Needs more than 32 bits, and must come back from the search below as exactly the same
        // number.
        draft->Price1 = 8'700'000'000;
        draft->Lat = 29.6312;
        draft->Lon = 52.5021;
        draft->IdState = 3;
        draft->IdCity = 5;
        draft->IdRange = 28;
        draft->IdKindCase = 1;
        draft->IdKindRequest = 1;
        draft->Parking = true;
        draft->Elevator = true;
        draft->Storage = true;
        draft->Anten = true;
        draft->Tel = true;
        // Three different pictures, each a Base64 string held in a value of its own.
        draft->Pic = { rt::Value(jpegBase64(250)), rt::Value(jpegBase64(120)), rt::Value(jpegBase64(10)) };

        auto submit = std::make_shared<PutCase>();
        ASSERT_EQ(loadOnce(submit, draft), Strings { "SERVER_RESULT" }) << submit->pureData();
        // The raw answer is the new listing's code between two quote characters, so one character
        // is cut from each end: a five-character answer leaves the middle three. An answer of just
        // two quotes gives an empty code, which the next check catches.
        std::string const code = submit->pureData().substr(1, submit->pureData().size() - 2);
        ASSERT_FALSE(code.empty());

        auto criteria = std::make_shared<GetListFileContentRequest>();
        // Of these three words only the last occurs in the texts submitted above, in Confine.
        criteria->a1 = "شیراز ارم شقایق";
        criteria->a2 = 1;
        criteria->a3 = -1;
        // Going through pointers sets nine fields in one statement. They must all be std::int32_t,
        // as the braced list needs a single element type. With these at -1 the search still finds
        // the listing, although the draft gave definite values for rooms, floors and the rest.
        for (std::int32_t* number : { &criteria->a4, &criteria->a5, &criteria->a6, &criteria->a7,
                 &criteria->a8, &criteria->a16, &criteria->a17, &criteria->a18, &criteria->a19 })
            *number = -1;
        criteria->a9 = true;
        criteria->a15 = true;
        auto search = std::make_shared<GetListFileContent>(CallerOptions { .offlineDataIsOK = false });
        ASSERT_EQ(loadOnce(search, criteria), Strings { "SERVER_RESULT" });
        ASSERT_FALSE(search->data->empty());
        // Only the first hit is examined, so the listing just stored has to come first in the
        // results.
        auto const& hit = *search->data->front();
        // The record holds the code as a number while the submission returned it as text, so it is
        // converted before comparing.
        EXPECT_EQ(rt::numberToText(hit.IdCase), code);
        EXPECT_EQ(hit.Metraj, 132.5);
        EXPECT_EQ(hit.Price1, 8'700'000'000);
        // value_or makes a missing picture fail in the same way as an empty one.
        EXPECT_NE(hit.Picture1.value_or(""), "");
    }

    TEST_F(ListingServiceClientTest, theAdvisorsAccountIsCheckedWithItsPassword)
    {
        ASSERT_TRUE(s_service);
        auto good = std::make_shared<GetUserPass>();
        ASSERT_EQ(
            loadOnce(good, GetUserPassRequest::of("moshaver1", "zorvane1403")), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(good->isAccepted());
        auto bad = std::make_shared<GetUserPass>();
        // The password differs from the accepted one in its last character only. The load itself
        // succeeds again; the refusal shows in isAccepted, which reads the answer.
        ASSERT_EQ(
            loadOnce(bad, GetUserPassRequest::of("moshaver1", "zorvane1404")), Strings { "SERVER_RESULT" });
        EXPECT_FALSE(bad->isAccepted()) << bad->pureData();
    }

    TEST_F(ListingServiceClientTest, newsAndArticlesPageThroughPageThreeAndSearchInPersian)
    {
        ASSERT_TRUE(s_service);
        std::string firstSubject;
        std::set<std::string> newsIds;
        std::set<std::string> articleIds;
        // Pages count from 1. With 200 rows asked for, the three pages hold 200, 200 and 50, which
        // makes the 450 expected below.
        for (std::uint32_t page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            // One request object serves both the article and the news caller, so the two lists are
            // read with identical paging.
            auto request = std::make_shared<GetDataKnownRequest>();
            request->a1 = page;
            request->a2 = 200;
            auto known = std::make_shared<GetDataKnown>();
            ASSERT_EQ(loadOnce(known, request), Strings { "SERVER_RESULT" });
            auto news = std::make_shared<GetDataNews>();
            ASSERT_EQ(loadOnce(news, request), Strings { "SERVER_RESULT" });
            std::size_t const size = page < 3 ? 200 : 50;
            EXPECT_EQ(known->pageData().links1.size(), size);
            EXPECT_EQ(news->pageData().links1.size(), size);
            // Collecting ids in sets exposes overlap between pages: a row served twice would leave
            // the page sizes right but bring the set below 450.
            for (auto const& row : known->pageData().links1)
                articleIds.insert(row.id);
            for (auto const& row : news->pageData().links1)
                newsIds.insert(row.id);
            if (page == 1)
                firstSubject = known->data->front()->SubjectKnow.value_or("");
        }
        EXPECT_EQ(articleIds.size(), 450u);
        EXPECT_EQ(newsIds.size(), 450u);

        // The first two words of an article's subject find it again.
        ASSERT_FALSE(firstSubject.empty());
        // The inner find gives the first space and the outer one starts just after it. For "aa bb
        // cc" these are 2 and 5, so the search text is "aa bb". With fewer than two spaces the
        // result is npos and substr keeps the whole subject.
        auto const secondSpace = firstSubject.find(' ', firstSubject.find(' ') + 1);
        auto articleSearch = std::make_shared<GetDataKnownSearchRequest>();
        articleSearch->a1 = firstSubject.substr(0, secondSpace);
        auto known = std::make_shared<GetDataKnownSearch>(CallerOptions { false, false });
        ASSERT_EQ(loadOnce(known, articleSearch), Strings { "SERVER_RESULT" });
        EXPECT_FALSE(known->pageData().links1.empty()) << *articleSearch->a1;

        auto newsSearch = std::make_shared<GetDataNewsSearchRequest>();
        newsSearch->a1 = "مسکن";
        auto news = std::make_shared<GetDataNewsSearch>(CallerOptions { false, false });
        ASSERT_EQ(loadOnce(news, newsSearch), Strings { "SERVER_RESULT" });
        EXPECT_EQ(news->pageData().id, "4000");
        // Reuses the caller that has just found rows. A search without matches is still a normal
        // result, and it must replace the earlier rows with an empty list.
        newsSearch->a1 = "واژه‌ای که نیست";
        ASSERT_EQ(loadOnce(news, newsSearch), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(news->pageData().links1.empty());
    }

    TEST_F(ListingServiceClientTest, inquiriesAndAlertsAreAcceptedAndRefused)
    {
        ASSERT_TRUE(s_service);
        // The kinds of inquiry are loaded first because the inquiry must carry an id that the
        // service knows.
        auto types = std::make_shared<GetInquiryType>(CallerOptions { true, true });
        ASSERT_EQ(loadOnce(types), Strings { "SERVER_RESULT" });
        ASSERT_FALSE(types->data->empty());

        auto inquiry = std::make_shared<PutInquiryRequst>();
        inquiry->a1 = types->data->front()->IdInquiry;
        inquiry->a2 = "user@example.com";
        inquiry->a3 = "09121234567";
        inquiry->a4 = "آپارتمان دو خوابه در شیراز";
        auto sent = std::make_shared<PutInquiry>(CallerOptions { false, false });
        ASSERT_EQ(loadOnce(sent, inquiry), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(sent->isAccepted()) << sent->pureData();
        // Only the text changes between the two sends, so the refusal can come from nothing else.
        // It also shows that isAccepted follows the latest answer when a caller is loaded again.
        inquiry->a4 = "";
        ASSERT_EQ(loadOnce(sent, inquiry), Strings { "SERVER_RESULT" });
        EXPECT_FALSE(sent->isAccepted()) << sent->pureData();

        auto alert = std::make_shared<PutNotificationRequest>();
        alert->a1 = "شیراز";
        alert->a2 = 1;
        alert->a3 = -1;
        alert->a4 = -1;
        alert->a5 = "09121234567";
        alert->a6 = "user@example.com";
        alert->a7 = -1;
        auto subscribe = std::make_shared<PutNotification>(CallerOptions { false, false });
        ASSERT_EQ(loadOnce(subscribe, alert), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(subscribe->isAccepted()) << subscribe->pureData();
        // Again a single field is changed, this time to a text without the form of an e-mail
        // address, and the same subscription is refused.
        alert->a6 = "not an address";
        ASSERT_EQ(loadOnce(subscribe, alert), Strings { "SERVER_RESULT" });
        EXPECT_FALSE(subscribe->isAccepted()) << subscribe->pureData();
    }

}

}
