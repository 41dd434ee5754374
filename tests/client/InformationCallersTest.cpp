/*
 * Runs the information callers against a loopback server: article and news lists, searches, single
 * items, inquiry types and two kinds of submission. A test sets the reply with answer, loads a
 * caller through loadOnce, then checks the outcome events, the request the server recorded, and
 * the data, page or acceptance the caller now holds. query reads the last recorded request, so its
 * checks must come before the next load. Replies are JSON text wrapped in a JSON string literal,
 * as the service sends them.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/webservice/restServices/GetDataKnown.h"
#include "src/client/webservice/restServices/GetDataKnownContent.h"
#include "src/client/webservice/restServices/GetDataKnownSearch.h"
#include "src/client/webservice/restServices/GetDataNews.h"
#include "src/client/webservice/restServices/GetDataNewsContent.h"
#include "src/client/webservice/restServices/GetDataNewsSearch.h"
#include "src/client/webservice/restServices/GetInquiryType.h"
#include "src/client/webservice/restServices/PutInquiry.h"
#include "src/client/webservice/restServices/PutNotification.h"

#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace app::test {

namespace {

    using Strings = std::vector<std::string>;

    // Every byte outside the unreserved set as %XX, lower case for comparing.
    std::string percentEncodedLower(std::string const& text)
    {
        std::string out;
        // Read as unsigned char, because a negative char is not valid for isalnum and would print
        // as more than two hex digits. The letter "خ" is the bytes D8 AE and becomes %d8%ae.
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(std::tolower(c));
                continue;
            }
            // Just enough for a percent sign, two hex digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02x", c);
            out += hex;
        }
        return out;
    }

    std::string lower(std::string text)
    {
        // Percent escapes may be written as %D8 or %d8; lowering the sent target makes both match
        // percentEncodedLower. The unsigned char parameter keeps bytes above 127 valid for
        // tolower.
        std::transform(
            text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }

    class InformationCallersTest : public ClientFixture {
    protected:
        std::string query(std::string const& key) const
        {
            // Takes a copy of the last request, so the iterator stays valid while it is used. At
            // least one request must have been recorded before the call.
            auto const sent = m_server.requests().back();
            auto found = sent.query.find(key);
            // The marker tells a parameter that was not sent from one sent empty.
            return found == sent.query.end() ? std::string("<none>") : found->second;
        }

        // Three rows of a list page whose ids start at first.
        static std::string articles(int first)
        {
            // Starting at 10 gives the ids 10, 11 and 12. The comma goes before every row but the
            // first, and the std::string in the sum is needed because two character pointers
            // cannot be added.
            std::string out = "[";
            for (int id = first; id < first + 3; ++id)
                out += (id == first ? "" : ",") + std::string("{\"IdKnow\":") + std::to_string(id)
                    + ",\"SubjectKnow\":\"مقاله " + std::to_string(id) + "\"}";
            return out + "]";
        }
        static std::string news(int first)
        {
            // The remainder keeps the day at two places: id 12 ends in "۰2", a Persian zero
            // followed by an ASCII digit. The same mixture is expected in the row names.
            std::string out = "[";
            for (int id = first; id < first + 3; ++id)
                out += (id == first ? "" : ",") + std::string("{\"IdNews\":") + std::to_string(id)
                    + ",\"DateNews\":\"۱۴۰۵/۰۱/۰" + std::to_string(id % 10)
                    + "\",\"SubjectNews\":\"خبر\",\"ImageNews\":\"http://127.0.0.1/n" + std::to_string(id)
                    + ".jpg\"}";
            return out + "]";
        }
    };

    TEST_F(InformationCallersTest, listsPageByNumberAndSizeAndGiveRowsInAnswerOrder)
    {
        for (std::uint32_t page = 1; page <= 3; ++page) {
            SCOPED_TRACE(page);
            // Pages 1, 2 and 3 start at ids 10, 20 and 30, so rows left over from another page
            // would be noticed.
            int const first = static_cast<int>(page) * 10;
            auto request = std::make_shared<GetDataKnownRequest>();
            request->a1 = page;
            request->a2 = 200;

            answer("GetDataKnown", wrapped(articles(first)));
            auto known = std::make_shared<GetDataKnown>();
            ASSERT_EQ(loadOnce(known, request), Strings { "SERVER_RESULT" });
            // The count goes with the two value checks below: together they show that nothing
            // beyond page number and size is sent.
            EXPECT_EQ(m_server.requests().back().query.size(), 2u);
            EXPECT_EQ(query("a1"), std::to_string(page));
            EXPECT_EQ(query("a2"), "200");
            PageData const articlePage = known->pageData();
            EXPECT_EQ(articlePage.id, "1000");
            // Fatal, since the loop below indexes three rows.
            ASSERT_EQ(articlePage.links1.size(), 3u);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(articlePage.links1[i].id, std::to_string(first + i));

            answer("GetDataNews", wrapped(news(first)));
            auto newsList = std::make_shared<GetDataNews>();
            ASSERT_EQ(loadOnce(newsList, request), Strings { "SERVER_RESULT" });
            EXPECT_EQ(m_server.requests().back().path, "/Service.svc/GetDataNews");
            // The same request object serves both lists, so the news call has to send the same two
            // parameters as the article call.
            EXPECT_EQ(m_server.requests().back().query.size(), 2u);
            EXPECT_EQ(query("a1"), std::to_string(page));
            EXPECT_EQ(query("a2"), "200");
            PageData const newsPage = newsList->pageData();
            EXPECT_EQ(newsPage.id, "2000");
            ASSERT_EQ(newsPage.links1.size(), 3u);
            EXPECT_EQ(newsPage.links1.back().id, std::to_string(first + 2));
        }
    }

    TEST_F(InformationCallersTest, rowsCarryTheirRecordAndKeepOtherDefaults)
    {
        answer("GetDataNews", wrapped(news(7)));
        auto newsList = std::make_shared<GetDataNews>();
        // The request keeps its default values; only the rows made from the reply matter here.
        loadOnce(newsList, std::make_shared<GetDataKnownRequest>());
        LinkData const newsRow = newsList->pageData().links1.front();
        EXPECT_EQ(newsRow.name, "۱۴۰۵/۰۱/۰7");
        EXPECT_EQ(newsRow.iconURL, "http://127.0.0.1/n7.jpg");
        EXPECT_EQ(newsRow.id, "7");
        // Compares pointers: the row shares the record itself and not a copy, which also makes the
        // static cast further down valid.
        EXPECT_EQ(newsRow.dynamicData, newsList->data->front());
        EXPECT_EQ(newsRow.level, -1);
        // NaN is the unset width and is not equal to itself, so it needs isnan.
        EXPECT_TRUE(std::isnan(newsRow.w));
        EXPECT_TRUE(newsRow.subLinks.empty());
        EXPECT_EQ(std::static_pointer_cast<GetDataNewsResult>(newsRow.dynamicData)->SubjectNews, "خبر");

        answer("GetDataKnown", wrapped(articles(4)));
        auto known = std::make_shared<GetDataKnown>();
        loadOnce(known, std::make_shared<GetDataKnownRequest>());
        LinkData const articleRow = known->pageData().links1.front();
        EXPECT_EQ(articleRow.name, "مقاله 4");
        EXPECT_EQ(articleRow.id, "4");
        // Article records bring no picture, so the icon stays an empty string.
        EXPECT_EQ(articleRow.iconURL, "");
        EXPECT_EQ(articleRow.dynamicData, known->data->front());

        // A row of a record without values.
        auto blank = std::make_shared<GetDataNewsSearchResult>();
        // Built without any answer: the unset name must become empty text and the unset number
        // "0".
        LinkData const blankRow = blank->linkData();
        EXPECT_EQ(blankRow.name, "");
        EXPECT_EQ(blankRow.id, "0");
    }

    TEST_F(InformationCallersTest, searchesSendThePhrasePercentEncodedAndAreNeverCached)
    {
        std::string const phrase = "خانه ویلایی & باغ";
        auto knownRequest = std::make_shared<GetDataKnownSearchRequest>();
        knownRequest->a1 = phrase;
        answer("GetDataKnownSearch", wrapped(articles(1)));
        auto known = std::make_shared<GetDataKnownSearch>(CallerOptions { false, false });
        ASSERT_EQ(loadOnce(known, knownRequest), Strings { "SERVER_RESULT" });
        auto const sent = m_server.requests().back();
        // The decoded phrase is whole only when its "&" and spaces were encoded.
        EXPECT_EQ(query("a1"), phrase);
        EXPECT_EQ(sent.query.size(), 1u);
        // Every byte of a non-ASCII UTF-8 character is 0x80 or above, so none of them may appear
        // raw in the request target.
        EXPECT_TRUE(std::none_of(sent.target.begin(), sent.target.end(), [](unsigned char c) {
            return c >= 0x80;
        })) << sent.target;
        // Looks for a single word, which leaves open how the spaces between words are encoded.
        EXPECT_NE(lower(sent.target).find(percentEncodedLower("خانه")), std::string::npos) << sent.target;
        EXPECT_EQ(known->pageData().id, "3000");
        EXPECT_EQ(known->pageData().links1.size(), 3u);
        // The search has just succeeded, so a saved answer under its name and parameters would be
        // found here if it were kept.
        EXPECT_FALSE(RestServiceSaver::load("GetDataKnownSearch", known->myParams()));

        auto newsRequest = std::make_shared<GetDataNewsSearchRequest>();
        newsRequest->a1 = "اخبار مسکن";
        answer("GetDataNewsSearch", wrapped(news(1)));
        auto newsSearch = std::make_shared<GetDataNewsSearch>(CallerOptions { false, false });
        ASSERT_EQ(loadOnce(newsSearch, newsRequest), Strings { "SERVER_RESULT" });
        EXPECT_EQ(query("a1"), "اخبار مسکن");
        EXPECT_NE(
            lower(m_server.requests().back().target).find(percentEncodedLower("مسکن")), std::string::npos);
        // Each list has its own page id: 1000 and 2000 for the plain article and news lists, 3000
        // and 4000 for their searches.
        EXPECT_EQ(newsSearch->pageData().id, "4000");
        EXPECT_EQ(newsSearch->pageData().links1.size(), 3u);

        // No hits: a page without rows.
        answer("GetDataNewsSearch", "\"[]\"");
        // The same caller is loaded again after giving three rows, so the empty answer has to
        // replace the old records and not leave them standing.
        ASSERT_EQ(loadOnce(newsSearch, newsRequest), Strings { "SERVER_RESULT" });
        EXPECT_EQ(newsSearch->pageData().id, "4000");
        EXPECT_TRUE(newsSearch->pageData().links1.empty());
        answer("GetDataKnownSearch", "\"[]\"");
        ASSERT_EQ(loadOnce(known, knownRequest), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(known->pageData().links1.empty());
    }

    TEST_F(InformationCallersTest, singleItemsAndInquiryTypesBindTheirRecords)
    {
        answer("GetDataKnownContent", wrapped(R"([{"IdKnow":5,"BodyKnow":"متن<br>دوم","CountView":12}])"));
        auto article = std::make_shared<GetDataKnownContent>(CallerOptions { true, true });
        auto articleRequest = std::make_shared<GetDataKnownContentRequest>();
        articleRequest->a1 = 5;
        ASSERT_EQ(loadOnce(article, articleRequest), Strings { "SERVER_RESULT" });
        EXPECT_EQ(query("a1"), "5");
        ASSERT_EQ(article->data->size(), 1u);
        // The line break tag of an article body arrives as a newline. The news body further down
        // keeps its tags as they were sent.
        EXPECT_EQ(article->data->front()->BodyKnow, "متن\nدوم");
        EXPECT_EQ(article->data->front()->CountView, 12);

        answer("GetDataNewsContent",
            wrapped(
                R"([{"IdNews":9,"DateNews":"۱۴۰۵/۰۲/۰۱","SubjectNews":"عنوان","BodyNews":"<p>متن</p>","ImageNews":"http://127.0.0.1/9.jpg"}])"));
        auto item = std::make_shared<GetDataNewsContent>(CallerOptions { true, true });
        auto itemRequest = std::make_shared<GetDataNewsContentRequest>();
        itemRequest->a1 = 9;
        ASSERT_EQ(loadOnce(item, itemRequest), Strings { "SERVER_RESULT" });
        EXPECT_EQ(query("a1"), "9");
        auto const& newsItem = *item->data->front();
        EXPECT_EQ(newsItem.SubjectNews, "عنوان");
        EXPECT_EQ(newsItem.BodyNews, "<p>متن</p>");
        EXPECT_EQ(newsItem.ImageNews, "http://127.0.0.1/9.jpg");

        answer("GetInquiryType",
            wrapped(R"([{"IdInquiry":2,"NamedInquiry":"خرید"},{"IdInquiry":3,"NamedInquiry":"فروش"}])"));
        auto types = std::make_shared<GetInquiryType>(CallerOptions { true, true });
        // Loaded without a request object, so the query has to be empty.
        ASSERT_EQ(loadOnce(types), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(m_server.requests().back().query.empty());
        ASSERT_EQ(types->data->size(), 2u);
        // The last record is the second one sent, so the order of the answer is kept.
        EXPECT_EQ(types->data->back()->IdInquiry, 3);
        EXPECT_EQ(types->data->back()->NamedInquiry, "فروش");
    }

    TEST_F(InformationCallersTest, inquiriesAndAlertsAreAcceptedOnlyWithResultZero)
    {
        struct Case {
            std::string answer;
            bool isAccepted;
        };
        // The outcome and the verdict are separate: all four replies end in SERVER_RESULT, as the
        // call itself worked, but only a record with Result 0 is accepted. Other values, positive
        // or negative, and an empty list are refusals.
        auto inquiryRequest = std::make_shared<PutInquiryRequst>();
        inquiryRequest->a1 = 2;
        inquiryRequest->a2 = "user@example.com";
        inquiryRequest->a3 = "09121234567";
        inquiryRequest->a4 = "یک آپارتمان دو خوابه";
        auto alertRequest = std::make_shared<PutNotificationRequest>();
        alertRequest->a1 = "تهران";
        alertRequest->a2 = 3;
        // Negative values are sent as they are and not left out; the query must show "-1" for this
        // field and for a7.
        alertRequest->a3 = -1;
        // Must reach the server as the plain digits 500000000, with no grouping and no exponent.
        alertRequest->a4 = 500'000'000;
        alertRequest->a5 = "09121234567";
        alertRequest->a6 = "user@example.com";
        alertRequest->a7 = -1;
        for (auto const& [reply, isAccepted] : std::vector<Case> {
                 { wrapped(R"([{"Result":0}])"), true },
                 { wrapped(R"([{"Result":1}])"), false },
                 { wrapped(R"([{"Result":-2}])"), false },
                 { "\"[]\"", false },
             }) {
            SCOPED_TRACE(reply);
            answer("PutInquiry", reply);
            // A new caller for each reply, so an acceptance from an earlier round cannot carry
            // over.
            auto inquiry = std::make_shared<PutInquiry>(CallerOptions { false, false });
            ASSERT_EQ(loadOnce(inquiry, inquiryRequest), Strings { "SERVER_RESULT" });
            EXPECT_EQ(inquiry->isAccepted(), isAccepted);
            EXPECT_EQ(m_server.requests().back().method, "GET");
            // All four fields travel in the query string of a GET, and nothing else does.
            EXPECT_EQ(m_server.requests().back().query.size(), 4u);
            EXPECT_EQ(query("a1"), "2");
            EXPECT_EQ(query("a3"), "09121234567");
            EXPECT_EQ(query("a4"), "یک آپارتمان دو خوابه");

            answer("PutNotification", reply);
            auto alert = std::make_shared<PutNotification>(CallerOptions { false, false });
            ASSERT_EQ(loadOnce(alert, alertRequest), Strings { "SERVER_RESULT" });
            EXPECT_EQ(alert->isAccepted(), isAccepted);
            EXPECT_EQ(m_server.requests().back().query.size(), 7u);
            EXPECT_EQ(query("a2"), "3");
            EXPECT_EQ(query("a3"), "-1");
            EXPECT_EQ(query("a4"), "500000000");
            EXPECT_EQ(query("a6"), "user@example.com");
            EXPECT_EQ(query("a7"), "-1");
            // A submission must not be kept: a saved answer could later stand in for a real one.
            EXPECT_FALSE(RestServiceSaver::load("PutNotification", alert->myParams()));
        }

        // Unreachable: a connection error at once, and nothing accepted.
        RestZorvService::setUp(closedServiceURL());
        // The service now points to the port of a server that has already been destroyed, so
        // nothing listens there.
        auto alert = std::make_shared<PutNotification>(CallerOptions { false, false });
        // The log adds a nonzero error code after the type, hence the -1 in the expected entry.
        EXPECT_EQ(loadOnce(alert, alertRequest), Strings { "CONNECTION_ERROR -1" });
        EXPECT_FALSE(alert->isAccepted());
    }

    TEST_F(InformationCallersTest, personalDataOfASubmissionNeverReachesTheTrace)
    {
        // Turns on the tracing of results, the setting under which personal data would be most
        // likely to show. The flag is static and outlives this test, so it is switched off again
        // after the load.
        RestZorvService::debug_show_results = true;
        // Has to exist before the load in order to catch what the call traces.
        rt::TraceCapture capture;
        answer("PutNotification", wrapped(R"([{"Result":0}])"));
        auto alertRequest = std::make_shared<PutNotificationRequest>();
        alertRequest->a5 = "09127654321";
        alertRequest->a6 = "someone@example.com";
        auto alert = std::make_shared<PutNotification>(CallerOptions { false, false });
        loadOnce(alert, alertRequest);
        RestZorvService::debug_show_results = false;
        // Shows that the call was traced at all; without it the checks for absent text would pass
        // on an empty capture.
        EXPECT_TRUE(capture.contains("PutNotification"));
        EXPECT_FALSE(capture.contains("09127654321"));
        // Only the part before the at sign, so the address is also found if that sign was
        // percent-encoded.
        EXPECT_FALSE(capture.contains("someone"));
        // Even the parameter's name must be missing, which rules out a trace of the raw query
        // string.
        EXPECT_FALSE(capture.contains("a5="));
    }

}

}
