/*
 * Drives service callers against the fixture's loopback server and checks which events come out,
 * which rows land in data and what the cache keeps. A test sets an answer or points the base URL
 * at a closed port, attaches its listeners before load, because a cached copy can be delivered
 * inside load, and then runs the loop until the expected outcomes have arrived. The base URL, the
 * event bus and the answer cache are shared statics, so an answer saved by one caller can reach
 * the next caller in the same test. Waits for repeats and ages of copies use the loop's virtual
 * clock.
 */
#include "tests/client/ClientFixture.h"

#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/restZorvService/RestServiceSaver.h"
#include "src/client/webservice/restServices/GetCabinet.h"
#include "src/client/webservice/restServices/GetCity.h"
#include "src/client/webservice/restServices/GetListFileContent.h"
#include "src/client/webservice/restServices/GetState.h"

#include "platform/core/Trace.h"

#include <gtest/gtest.h>

namespace app::test {

namespace {

    using Strings = std::vector<std::string>;
    constexpr double dayMs = 24 * 3600 * 1000.0;

    // Sent bare, this array counts as a SERVER_ERROR; it has to go through wrapped() to yield its
    // two rows.
    std::string const twoCabinets = R"([{"fID":1,"CabinetName":"ام دی اف"},{"fID":2,"CabinetName":"فلزی"}])";

    class RestZorvServiceCallerTest : public ClientFixture {
    protected:
        // The log listens before the caller is handed back, so it also records events fired inside
        // load. Passing false for withServerError gives a caller whose SERVER_ERROR nobody
        // handles, which changes the outcome of an undecodable answer.
        std::shared_ptr<GetCabinet> cabinets(
            CallerOptions options, OutcomeLog& log, bool withServerError = true)
        {
            auto caller = std::make_shared<GetCabinet>(options);
            log.listen(*caller, withServerError);
            return caller;
        }

        // Loads once on a fresh caller and waits for its first outcome.
        Strings loadOnce(CallerOptions options, bool withServerError = true)
        {
            OutcomeLog log;
            auto caller = cabinets(options, log, withServerError);
            caller->load();
            // The result is not asserted here: if no outcome arrives, the returned list is empty
            // and the test's own comparison fails.
            waitFor(log, 1);
            m_lastRows = caller->data->size();
            m_lastPure = caller->pureData();
            return log.entries;
        }

        // These two are copied out of the caller by loadOnce, since that caller is gone once the
        // function returns. Each loadOnce overwrites them.
        std::size_t m_lastRows = 0;
        std::string m_lastPure;
    };

    // An answer succeeds when it is a quoted string or a bare true in either letter case. A bare
    // false, an unquoted array, a page of HTML and an empty body are server errors, while a quoted
    // "false" is a result without rows. With offlineDataIsOK off, no case can be answered from the
    // copy of an earlier one.
    TEST_F(RestZorvServiceCallerTest, answersDecodeByTheServicesWrapping)
    {
        struct Case {
            std::string raw;
            std::string outcome;
            std::size_t rows;
        };
        for (auto const& [raw, outcome, rows] : std::vector<Case> {
                 { wrapped(twoCabinets), "SERVER_RESULT", 2 },
                 { "true", "SERVER_RESULT", 0 },
                 { "TRUE", "SERVER_RESULT", 0 },
                 { "\"false\"", "SERVER_RESULT", 0 },
                 { "\"[]\"", "SERVER_RESULT", 0 },
                 { "false", "SERVER_ERROR", 0 },
                 { twoCabinets, "SERVER_ERROR", 0 },
                 { "<html>busy</html>", "SERVER_ERROR", 0 },
                 { "", "SERVER_ERROR", 0 },
             }) {
            answer("GetCabinet", raw);
            EXPECT_EQ(loadOnce({ .offlineDataIsOK = false }), Strings { outcome }) << raw;
            EXPECT_EQ(m_lastRows, rows) << raw;
            // The raw text is kept whatever the outcome, so even an answer that failed to decode
            // can be read back unchanged.
            EXPECT_EQ(m_lastPure, raw);
        }
    }

    // Both loads use the same caller. The bare True of the second one is a success that carries no
    // list, so the two rows of the first load must stay instead of being cleared.
    TEST_F(RestZorvServiceCallerTest, bareTrueLeavesTheListAsItWas)
    {
        OutcomeLog log;
        auto caller = cabinets({ .offlineDataIsOK = false }, log);
        answer("GetCabinet", wrapped(twoCabinets));
        caller->load();
        ASSERT_TRUE(waitFor(log, 1));
        answer("GetCabinet", "True");
        caller->load();
        ASSERT_TRUE(waitFor(log, 2));
        EXPECT_EQ(log.entries, (Strings { "SERVER_RESULT", "SERVER_RESULT" }));
        EXPECT_EQ(caller->data->size(), 2u);
    }

    TEST_F(RestZorvServiceCallerTest, lineBreaksAndEscapedBreaksBecomeNewlines)
    {
        answer("GetCabinet", R"("[{\"fID\":1,\"CabinetName\":\"a<br>b\\u003cbr\\u003ec\"}]")");
        OutcomeLog log;
        auto caller = cabinets({ .offlineDataIsOK = false }, log);
        caller->load();
        ASSERT_TRUE(waitFor(log, 1));
        ASSERT_EQ(caller->data->size(), 1u);
        EXPECT_EQ(caller->data->front()->CabinetName, "a\nb\nc");
    }

    // The quotes around the middle word are not escaped in the inner JSON, so a strict parser
    // would end the value there. The repair must keep them as part of the text, and the second row
    // shows that it does not swallow what follows.
    TEST_F(RestZorvServiceCallerTest, strayQuotesInsideValuesAreRepaired)
    {
        answer(
            "GetCabinet", wrapped(R"([{"fID":1,"CabinetName":"ام "دی" اف"},{"fID":2,"CabinetName":"x"}])"));
        OutcomeLog log;
        auto caller = cabinets({ .offlineDataIsOK = false }, log);
        caller->load();
        ASSERT_TRUE(waitFor(log, 1));
        EXPECT_EQ(log.entries, Strings { "SERVER_RESULT" });
        ASSERT_EQ(caller->data->size(), 2u);
        EXPECT_EQ(caller->data->front()->CabinetName, "ام \"دی\" اف");
    }

    // The body decides, not the HTTP status: a 500 with a decodable answer is reported as
    // SERVER_RESULT with its two rows.
    TEST_F(RestZorvServiceCallerTest, anErrorStatusStillHasItsAnswerDecoded)
    {
        answer("GetCabinet", wrapped(twoCabinets), 500);
        EXPECT_EQ(loadOnce({ .offlineDataIsOK = false }), Strings { "SERVER_RESULT" });
        EXPECT_EQ(m_lastRows, 2u);
    }

    // Both listeners append to the same vector, so the order of its entries is the order of
    // dispatch.
    TEST_F(RestZorvServiceCallerTest, outcomesReachTheCallerFirstThenTheBus)
    {
        answer("GetCabinet", wrapped(twoCabinets));
        std::vector<std::string> order;
        auto caller = std::make_shared<GetCabinet>(CallerOptions { .offlineDataIsOK = false });
        auto mine = caller->addEventListener(
            RestZorvEvent::SERVER_RESULT, [&order](rt::Event&) { order.push_back("caller"); });
        auto bus = RestZorvService::eventDispatcher().addEventListener(
            RestZorvEvent::SERVER_RESULT, [&order](rt::Event&) { order.push_back("bus"); });
        caller->load();
        ASSERT_TRUE(runUntil([&order] { return order.size() == 2; }));
        EXPECT_EQ(order, (Strings { "caller", "bus" }));
    }

    // Without a SERVER_ERROR listener on the caller, an undecodable answer reaches the bus as
    // SERVER_ERROR and then goes out to both as CONNECTION_ERROR with code -1. With such a
    // listener it stays a single SERVER_ERROR.
    TEST_F(RestZorvServiceCallerTest, undecodableWithoutServerErrorListenerBecomesConnectionError)
    {
        answer("GetCabinet", wrapped(twoCabinets));
        ASSERT_EQ(loadOnce({}), Strings { "SERVER_RESULT" });
        answer("GetCabinet", "false");
        // Drops the SERVER_RESULT that the first load left on the bus, so the next comparison
        // holds only the events of the failed one.
        m_bus.entries.clear();
        // A cached copy exists, and is not replayed for an undecodable answer.
        EXPECT_EQ(loadOnce({}, false), Strings { "CONNECTION_ERROR -1" });
        EXPECT_EQ(m_bus.entries, (Strings { "SERVER_ERROR", "CONNECTION_ERROR -1" }));
        EXPECT_EQ(m_lastPure, "false");
        m_bus.entries.clear();
        EXPECT_EQ(loadOnce({}), Strings { "SERVER_ERROR" });
        EXPECT_EQ(m_bus.entries, Strings { "SERVER_ERROR" });
    }

    // The text value contains a space, an ampersand and an equals sign. Unescaped, the ampersand
    // would split it into two variables, so both the count of 19 and the value of a1 would be
    // wrong. Fields the test leaves alone are sent too, such as a4 as 0 and a10 as false.
    TEST_F(RestZorvServiceCallerTest, queryVariablesCarryTheRecordAndPersianText)
    {
        answer("GetListFileContent", "\"[]\"");
        OutcomeLog log;
        auto caller = std::make_shared<GetListFileContent>(CallerOptions { .offlineDataIsOK = false });
        log.listen(*caller);
        auto request = std::make_shared<GetListFileContentRequest>();
        request->a1 = "تهران، ونک & پارک=1";
        request->a2 = 3;
        request->a3 = -1;
        request->a9 = true;
        caller->load(request);
        ASSERT_TRUE(waitFor(log, 1));
        auto const sent = m_server.requests().back();
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.path, "/Service.svc/GetListFileContent");
        EXPECT_EQ(sent.query.size(), 19u);
        // A missing variable gives a marker text instead of dereferencing end(), so the failed
        // comparison names the problem.
        auto value = [&sent](std::string const& key) {
            auto found = sent.query.find(key);
            return found == sent.query.end() ? std::string("<none>") : found->second;
        };
        EXPECT_EQ(value("a1"), "تهران، ونک & پارک=1");
        EXPECT_EQ(value("a2"), "3");
        EXPECT_EQ(value("a3"), "-1");
        EXPECT_EQ(value("a4"), "0");
        EXPECT_EQ(value("a9"), "true");
        EXPECT_EQ(value("a10"), "false");
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // check: the parameters are JSON beginning with a1, its Persian text not escaped.
        EXPECT_EQ(caller->myParams().rfind(R"({"a1":"تهران)", 0), 0u) << caller->myParams();
    }

    TEST_F(RestZorvServiceCallerTest, withoutRecordNoQueryAndPostSendsTheJsonBody)
    {
        answer("GetCabinet", "\"[]\"");
        answer("GetCity", "\"[]\"");
        ASSERT_EQ(loadOnce({ .offlineDataIsOK = false }), Strings { "SERVER_RESULT" });
        EXPECT_TRUE(m_server.requests().back().query.empty());
        EXPECT_EQ(m_server.requests().back().method, "GET");

        OutcomeLog log;
        // With useGetMethod off, the record travels only as the JSON body and the query stays
        // empty; a GET carries the same fields as query variables.
        auto city
            = std::make_shared<GetCity>(CallerOptions { .offlineDataIsOK = false, .useGetMethod = false });
        log.listen(*city);
        auto request = std::make_shared<GetCityRequest>();
        request->a1 = 8;
        city->load(request);
        ASSERT_TRUE(waitFor(log, 1));
        auto const sent = m_server.requests().back();
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.contentType, "application/json");
        EXPECT_EQ(sent.body, R"({"a1":8})");
        EXPECT_TRUE(sent.query.empty());
    }

    // With offlineDataIsOK off, an answer is neither saved nor replayed. The empty second argument
    // of the saver's load stands for a call made without a record.
    TEST_F(RestZorvServiceCallerTest, neverCachedCallsFailAtOnceAndSaveNothing)
    {
        answer("GetCabinet", wrapped(twoCabinets));
        ASSERT_EQ(loadOnce({ .offlineDataIsOK = false }), Strings { "SERVER_RESULT" });
        EXPECT_FALSE(RestServiceSaver::load("GetCabinet", ""));
        // The endpoint has already answered once, so if that answer had been kept, this failure
        // could have been hidden by a replay.
        RestZorvService::setUp(closedServiceURL());
        EXPECT_EQ(loadOnce({ .offlineDataIsOK = false }), Strings { "CONNECTION_ERROR -1" });
    }

    TEST_F(RestZorvServiceCallerTest, offlineModeReplaysTheSavedCopyAfterATransportFailure)
    {
        // Held in a variable because the base URL is part of the cache key: save and load must see
        // the same one, or the copy would not be found.
        std::string const closed = closedServiceURL();
        // No copy yet: a connection error.
        RestZorvService::setUp(closed);
        EXPECT_EQ(loadOnce({}), Strings { "CONNECTION_ERROR -1" });
        // A copy saved against the same base URL, however old, is replayed.
        RestServiceSaver::save("GetCabinet", "", wrapped(twoCabinets));
        // No offlineDate is given, so the age of the copy does not matter for a replay.
        m_loop.advance(20'000);
        EXPECT_EQ(loadOnce({}), Strings { "SERVER_RESULT" });
        EXPECT_EQ(m_lastRows, 2u);
        // The copy is still in the cache; only the option keeps it from being used.
        EXPECT_EQ(loadOnce({ .offlineDataIsOK = false }), Strings { "CONNECTION_ERROR -1" });
    }

    // Three callers follow one another: the first fills the cache, the second gets the same answer
    // from the server, the third a changed one. Both later callers deliver the saved copy before
    // load returns.
    TEST_F(RestZorvServiceCallerTest, instantModeDeliversInsideLoadAndUpdatesOnlyWhenChanged)
    {
        answer("GetCabinet", wrapped(twoCabinets));
        ASSERT_EQ(loadOnce({ .instantOfflineData = true }), Strings { "SERVER_RESULT" });
        EXPECT_EQ(m_server.requestCount(), 1u);

        // A copy saved before the limit: shown at once, then asked again; same answer, no event.
        m_loop.advance(1000);
        OutcomeLog same;
        auto second = cabinets({ .instantOfflineData = true }, same);
        second->load();
        EXPECT_EQ(same.entries, Strings { "SERVER_RESULT" }) << "inside load";
        // Reaching the server does not mean the answer has been handled, so pending writes and the
        // rest of the loop's work are run off before checking that no second event came.
        ASSERT_TRUE(runUntil([this] { return m_server.requestCount() == 2; }));
        ASSERT_TRUE(runUntil([] { return SavedDatas2::pendingWrites() == 0; }));
        m_loop.runUntilIdle();
        EXPECT_EQ(same.entries, Strings { "SERVER_RESULT" });

        // A changed answer replaces the rows wholly.
        m_loop.advance(1000);
        answer("GetCabinet", wrapped(R"([{"fID":9,"CabinetName":"چوبی"}])"));
        OutcomeLog changed;
        auto third = cabinets({ .instantOfflineData = true }, changed);
        third->load();
        // Still the two saved rows, since the loop has not run after load and the server's answer
        // cannot have been taken in yet.
        EXPECT_EQ(third->data->size(), 2u);
        ASSERT_TRUE(waitFor(changed, 2));
        EXPECT_EQ(changed.entries, (Strings { "SERVER_RESULT", "SERVER_RESULT_UPDATE" }));
        ASSERT_EQ(third->data->size(), 1u);
        EXPECT_EQ(third->data->front()->fID, 9);
        // The cache must now hold the new raw answer, so that the next instant load does not show
        // the old rows again.
        EXPECT_EQ(*RestServiceSaver::load("GetCabinet", ""), third->pureData());
    }

    TEST_F(RestZorvServiceCallerTest, aFreshEnoughCopySparesTheNetwork)
    {
        answer("GetCabinet", wrapped(twoCabinets));
        ASSERT_EQ(loadOnce({}), Strings { "SERVER_RESULT" });
        m_loop.advance(1000);
        // The oldest save time still accepted without asking the server. The copy was saved one
        // virtual second ago, well after this limit, so load delivers it and sends nothing.
        rt::Date const weekAgo(m_loop.wallClock() - 7 * dayMs);
        OutcomeLog log;
        auto caller = cabinets({ .instantOfflineData = true, .offlineDate = weekAgo }, log);
        caller->load();
        EXPECT_EQ(log.entries, Strings { "SERVER_RESULT" });
        EXPECT_EQ(caller->data->size(), 2u);
        m_loop.advance(100);
        // The one request is that of the first load, which filled the cache.
        EXPECT_EQ(m_server.requestCount(), 1u);
        EXPECT_EQ(log.entries, Strings { "SERVER_RESULT" });
    }

    // A failure normally falls back to the saved copy, but that copy was already delivered inside
    // load, so it must not produce a second SERVER_RESULT.
    TEST_F(RestZorvServiceCallerTest, aTransportFailureAfterAnInstantCopyAddsNothing)
    {
        RestZorvService::setUp(closedServiceURL());
        RestServiceSaver::save("GetCabinet", "", wrapped(twoCabinets));
        m_loop.advance(1000);
        OutcomeLog kept;
        auto caller = cabinets({ .instantOfflineData = true }, kept);
        caller->load();
        // The condition is never true, so the loop runs for its whole limit and a surplus event
        // has time to show up.
        m_loop.runUntil([] { return false; }, 300);
        EXPECT_EQ(kept.entries, Strings { "SERVER_RESULT" }) << "the copy shown is not shown again";

        OutcomeLog notAllowed;
        // The instant copy is shown even with offlineDataIsOK off; that option only rules out the
        // fallback, so here the failure is reported as a connection error.
        auto noSave = cabinets({ .offlineDataIsOK = false, .instantOfflineData = true }, notAllowed);
        noSave->load();
        EXPECT_EQ(notAllowed.entries, Strings { "SERVER_RESULT" });
        ASSERT_TRUE(waitFor(notAllowed, 2));
        EXPECT_EQ(notAllowed.entries, (Strings { "SERVER_RESULT", "CONNECTION_ERROR -1" }));
    }

    TEST_F(RestZorvServiceCallerTest, canselLeavesNoLateEvent)
    {
        // The server takes the request but holds its answer back until release, which lets the
        // test cancel while the call is under way.
        m_server.route("/Service.svc/GetCabinet",
            { .body = wrapped(twoCabinets), .delivery = rt::test::Delivery::StallFirst });
        OutcomeLog log;
        auto caller = cabinets({ .offlineDataIsOK = false }, log);
        caller->load();
        ASSERT_TRUE(runUntil([this] { return m_server.requestCount() == 1; }));
        caller->cansel();
        m_server.release();
        m_loop.runUntil([] { return false; }, 300);
        // Second half: a repeat is scheduled and cancelled before it is due. Moving the clock 30
        // seconds passes the 20 second delay, and the request count must still be 1.
        caller->reLoad();
        caller->cansel();
        m_loop.advance(30'000);
        EXPECT_TRUE(log.entries.empty());
        EXPECT_EQ(m_server.requestCount(), 1u);
    }

    TEST_F(RestZorvServiceCallerTest, reLoadRepeatsAfterTwentySeconds)
    {
        RestZorvService::setUp(closedServiceURL());
        OutcomeLog log;
        auto caller = cabinets({ .offlineDataIsOK = false }, log);
        caller->load();
        ASSERT_TRUE(waitFor(log, 1));
        caller->reLoad();
        // One millisecond short of the delay. The loop is then run so that a repeat started too
        // early would be logged before the count is checked.
        m_loop.advance(19'999);
        m_loop.runUntil([] { return false; }, 200);
        EXPECT_EQ(log.entries.size(), 1u);
        m_loop.advance(1);
        ASSERT_TRUE(waitFor(log, 2));
        EXPECT_EQ(log.entries, (Strings { "CONNECTION_ERROR -1", "CONNECTION_ERROR -1" }));
    }

    // reLoad takes no record, so the caller itself has to remember the query of its last load; the
    // two recorded queries are compared whole.
    TEST_F(RestZorvServiceCallerTest, reLoadSendsTheLastQueryAgain)
    {
        answer("GetCity", wrapped(R"([{"IdCity":5,"NameCity":"کرج"}])"));
        OutcomeLog log;
        auto city = std::make_shared<GetCity>(CallerOptions { .offlineDataIsOK = false });
        log.listen(*city);
        auto request = std::make_shared<GetCityRequest>();
        request->a1 = 21;
        city->load(request);
        ASSERT_TRUE(waitFor(log, 1));
        city->reLoad();
        m_loop.advance(20'000);
        ASSERT_TRUE(waitFor(log, 2));
        auto const sent = m_server.requests();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].query, sent[0].query);
        EXPECT_EQ(sent[1].query.find("a1")->second, "21");
    }

    TEST_F(RestZorvServiceCallerTest, baseURLGetsItsSlashAndANullHolderIsRefused)
    {
        // Given without its final slash, which setUp adds; the endpoint name is appended directly
        // to the base, so the URL would otherwise run the two together.
        RestZorvService::setUp("http://127.0.0.1:1/Service.svc");
        EXPECT_EQ(RestZorvService::domain(), "http://127.0.0.1:1/Service.svc/");
        EXPECT_EQ(GetState().pureRequest().url, "http://127.0.0.1:1/Service.svc/GetState");
        struct WithoutHolder : RestZorvServiceCaller {
            WithoutHolder()
                : RestZorvServiceCaller("GetCabinet", nullptr)
            {
            }
        };
        // std::invalid_argument is a kind of std::logic_error, so expecting the narrower type
        // tells a refused holder from a base URL that was not set.
        EXPECT_THROW(WithoutHolder(), std::invalid_argument);

        // After a restart there is no base URL, and even constructing a caller throws: setUp has
        // to come before the first caller.
        restart();
        EXPECT_THROW(RestZorvService::domain(), std::logic_error);
        EXPECT_THROW(GetCabinet(), std::logic_error);
    }

    TEST_F(RestZorvServiceCallerTest, plainHttpOffLoopbackIsWarnedOfOnceAndKeepsSecretsBack)
    {
        struct Case {
            std::string url;
            bool isWarned;
            bool isSafe;
        };
        for (auto const& [url, isWarned, isSafe] : std::vector<Case> {
                 { "http://127.0.0.1:8080/Service.svc/", false, true },
                 { "http://localhost/Service.svc/", false, true },
                 { "http://[::1]:80/Service.svc/", false, true },
                 { "https://listing.example/Service.svc/", false, true },
                 { "http://listing.example/Service.svc/", true, false },
                 { "http://127.0.0.1.listing.example/Service.svc/", true, false },
             }) {
            // The warning is given once per run, so each case needs a fresh one; without the
            // restart, the second URL that should be warned of would stay silent. The doubled
            // setUp checks that the warning is not repeated.
            restart();
            rt::TraceCapture capture;
            RestZorvService::setUp(url);
            RestZorvService::setUp(url);
            auto warnings = std::count_if(capture.lines().begin(), capture.lines().end(),
                [](std::string const& line) { return line.find("plain http") != std::string::npos; });
            EXPECT_EQ(warnings, isWarned ? 1 : 0) << url;
            EXPECT_EQ(RestZorvService::isSafeForSecrets(), isSafe) << url;
        }
    }

}

}
