/*
 * Drives HttpClient against local test servers, with a virtual event loop supplying the clock. A
 * test sets up routes, sends a request with handlers that write into an Outcome, runs the loop
 * until that outcome is done, and then compares what the client reported with what the server
 * recorded. Network traffic moves while the loop runs or the client is polled, whereas timeouts
 * are reached by advancing the loop clock by exact amounts. The handle returned by send has to be
 * kept while the request matters, because dropping it cancels the request.
 */
#include "platform/io/HttpClient.h"
#include "platform/core/VirtualEventLoop.h"
#include "tests/support/GarbageServer.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    using test::Delivery;
    using test::TestServer;

    // Records every outcome of one request in order.
    struct Outcome {
        std::vector<HttpProgress> progress;
        std::optional<HttpResponse> response;
        std::optional<HttpError> error;
        // Counts completions and errors together, so a test can tell exactly one final event from
        // none or from a second one after the first.
        int outcomes = 0;

        // The lambdas capture this, so the Outcome must neither move nor end while the request can
        // still report. Tests therefore declare the Outcome before the request handle, which is
        // then destroyed first.
        HttpHandlers handlers()
        {
            return {
                .onProgress = [this](HttpProgress const& step) { progress.push_back(step); },
                .onComplete = [this](HttpResponse& answer) { response = answer, ++outcomes; },
                .onError = [this](HttpError const& failure) { error = failure, ++outcomes; },
            };
        }
        bool isDone() const { return outcomes > 0; }
    };

    class HttpClientTest : public ::testing::Test {
    protected:
        // Gives false when the wait ends without a completion or an error, so callers wrap it in
        // ASSERT_TRUE before they read the response or the error.
        bool runUntilDone(Outcome const& outcome)
        {
            return m_loop.runUntil([&outcome] { return outcome.isDone(); }, 5000);
        }
        // For an answer in steps: lets the next piece through each time progress was reported.
        bool runReleasingSteps(Outcome const& outcome)
        {
            while (!outcome.isDone()) {
                // The count is taken before the release, so a report caused by this piece counts
                // as new. The wait also ends on a final outcome, since the last piece may bring
                // one.
                std::size_t seen = outcome.progress.size();
                m_server.release();
                if (!m_loop.runUntil(
                        [&outcome, seen] { return outcome.isDone() || outcome.progress.size() > seen; },
                        5000))
                    return false;
            }
            return true;
        }

        // Declaration order matters: the client is built on the loop and, being last, is destroyed
        // first, while the loop and the server still exist.
        VirtualEventLoop m_loop;
        TestServer m_server;
        HttpClient m_client { m_loop };
    };

    TEST_F(HttpClientTest, getSendsEncodedQueryVariablesAndGivesTheText)
    {
        m_server.route(
            "/Service.svc/GetListFileContent", { .body = "\"[]\"", .contentType = "application/json" });
        Outcome outcome;
        // The second variable's neighbours hold the characters that give a query its structure: an
        // unescaped & would split the first value, = the third name, and # would cut the URL
        // short.
        auto request = m_client.send(
            { .url = m_server.url("/Service.svc/GetListFileContent"),
                .variables = { { "a1", "تهران & ونک" }, { "a2", "-1" }, { "a=b", "x?y#z" } } },
            outcome.handlers());
        ASSERT_TRUE(runUntilDone(outcome));
        // The failure text is evaluated only if there is no response. As the request is done by
        // then, the error must be set and its message can be read.
        ASSERT_TRUE(outcome.response) << outcome.error->message;
        EXPECT_EQ(outcome.response->status, 200);
        EXPECT_EQ(outcome.response->text(), "\"[]\"");
        ASSERT_FALSE(outcome.progress.empty());
        // The body is the two brackets with their quotation marks, hence 4 bytes, and the last
        // report has to reach the full total.
        EXPECT_EQ(outcome.progress.back().loaded, 4u);
        EXPECT_EQ(outcome.progress.back().total, 4u);

        auto recorded = m_server.requests().at(0);
        EXPECT_EQ(recorded.method, "GET");
        EXPECT_EQ(recorded.query.find("a1")->second, "تهران & ونک");
        EXPECT_EQ(recorded.query.find("a=b")->second, "x?y#z");
        // Exactly three entries shows that no name or value was split in two on its way to the
        // server.
        EXPECT_EQ(recorded.query.size(), 3u);
        EXPECT_EQ(outcome.outcomes, 1);
    }

    TEST_F(HttpClientTest, postSendsTheBodyWithItsContentTypeOrTheVariablesAsAForm)
    {
        m_server.route("/PutCase", { .body = "\"true\"" });
        Outcome json, form;
        auto first = m_client.send({ .method = HttpMethod::Post,
                                       .url = m_server.url("/PutCase"),
                                       .body = "{\"a\":\"ب\"}",
                                       .contentType = "application/json" },
            json.handlers());
        // The first request is finished before the second is sent, which fixes their order in the
        // server's record: index 0 is the JSON body, index 1 the form.
        ASSERT_TRUE(runUntilDone(json));
        auto second = m_client.send(
            { .method = HttpMethod::Post, .url = m_server.url("/PutCase"), .variables = { { "k", "v w" } } },
            form.handlers());
        ASSERT_TRUE(runUntilDone(form));
        ASSERT_TRUE(json.response && form.response);
        auto requests = m_server.requests();
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].body, "{\"a\":\"ب\"}");
        EXPECT_EQ(requests[0].contentType, "application/json");
        EXPECT_EQ(requests[1].contentType, "application/x-www-form-urlencoded");
        // With no body given, the variables become the body instead of going into the URL, and a
        // space is written as %20 rather than as a plus sign.
        EXPECT_EQ(requests[1].body, "k=v%20w");
    }

    TEST_F(HttpClientTest, bytesArriveIntactWithProgressWhetherOrNotTheTotalIsKnown)
    {
        std::string bytes;
        // The cast keeps the low byte, so i = 37 gives 259 and is stored as 3. As 7 is odd, all
        // 256 byte values occur, including zero, which would expose any handling of the body as a
        // C string.
        for (int i = 0; i < 300'000; ++i)
            bytes.push_back(static_cast<char>(i * 7));
        m_server.route(
            "/known", { .body = bytes, .contentType = "image/jpeg", .delivery = Delivery::InSteps });
        m_server.route("/unknown", { .body = bytes, .contentType = "image/jpeg", .announceLength = false });
        for (auto [path, hasTotal] : { std::pair { "/known", true }, std::pair { "/unknown", false } }) {
            Outcome outcome;
            auto request = m_client.send({ .url = m_server.url(path) }, outcome.handlers());
            ASSERT_TRUE(runReleasingSteps(outcome));
            ASSERT_TRUE(outcome.response) << path;
            EXPECT_EQ(outcome.response->text(), bytes);
            ASSERT_FALSE(outcome.progress.empty());
            EXPECT_EQ(outcome.progress.back().loaded, bytes.size());
            // Without an announced length the total must stay empty rather than be guessed,
            // although the loaded count still ends at the full size.
            EXPECT_EQ(outcome.progress.back().total.has_value(), hasTotal) << path;
            if (hasTotal) {
                EXPECT_GE(outcome.progress.size(), 4u) << "one report for each piece at least";
            }
            // Each report must show more bytes than the one before; a repeated count would fail
            // too. Starting at 1 lets a single report pass.
            for (std::size_t i = 1; i < outcome.progress.size(); ++i)
                EXPECT_LT(outcome.progress[i - 1].loaded, outcome.progress[i].loaded);
        }
    }

    TEST_F(HttpClientTest, failuresArriveAsTypedErrors)
    {
        m_server.route("/missing-page", { .status = 404, .body = "not here" });
        m_server.route("/broken", { .status = 500, .body = "oops" });
        m_server.route("/drop", { .body = std::string(10'000, 'x'), .delivery = Delivery::Drop });
        test::GarbageServer garbage;
        int closedPort;
        {
            // The inner scope ends this server before its port number is used, so the later
            // request meets a port where the server no longer listens.
            TestServer closed;
            closedPort = closed.port();
        }
        // What one failing URL must produce. The status is 0 and the body empty wherever no usable
        // HTTP answer arrived; for a Status error the server's own code and text are kept.
        struct Case {
            std::string url;
            HttpErrorKind kind;
            int status;
            std::string body;
        };
        // The two Status rows show that an answered 404 or 500 is an error, not a response. The
        // https row speaks TLS to the plain HTTP port, so the handshake fails, while the file URL
        // and the garbage answer share the Malformed kind.
        for (auto const& [url, kind, status, body] :
            std::vector<Case> {
                { m_server.url("/missing-page"), HttpErrorKind::Status, 404, "not here" },
                { m_server.url("/broken"), HttpErrorKind::Status, 500, "oops" },
                { m_server.url("/drop"), HttpErrorKind::Connection, 0, "" },
                { "http://127.0.0.1:" + std::to_string(closedPort) + "/x", HttpErrorKind::Connection, 0, "" },
                { "https://127.0.0.1:" + std::to_string(m_server.port()) + "/x", HttpErrorKind::Tls, 0, "" },
                { "file:///etc/passwd", HttpErrorKind::Malformed, 0, "" },
                { garbage.url("/x"), HttpErrorKind::Malformed, 0, "" },
            }) {
            Outcome outcome;
            auto request = m_client.send({ .url = url }, outcome.handlers());
            ASSERT_TRUE(runUntilDone(outcome)) << url;
            ASSERT_TRUE(outcome.error) << url;
            EXPECT_FALSE(outcome.response);
            EXPECT_EQ(outcome.error->kind, kind) << url << ": " << outcome.error->message;
            EXPECT_EQ(outcome.error->status, status) << url;
            EXPECT_EQ(std::string(outcome.error->body.begin(), outcome.error->body.end()), body) << url;
            EXPECT_FALSE(outcome.error->message.empty());
        }
    }

    TEST_F(HttpClientTest, idleTimeOutFollowsTheLoopClock)
    {
        m_server.route("/silent", { .body = "late", .delivery = Delivery::StallFirst });
        Outcome silent;
        auto first = m_client.send({ .url = m_server.url("/silent") }, silent.handlers());
        // The request must reach the server before the clock moves; otherwise the test would time
        // the connection phase instead of a silent server.
        ASSERT_TRUE(m_loop.runUntil([this] { return m_server.requestCount() == 1; }));
        // One millisecond short of the 30,000 limit nothing may be reported; the next advance(1)
        // reaches it exactly. The error is expected within that call, with no further run of the
        // loop.
        m_loop.advance(29'999);
        EXPECT_FALSE(silent.isDone());
        m_loop.advance(1);
        ASSERT_TRUE(silent.error);
        EXPECT_EQ(silent.error->kind, HttpErrorKind::TimedOut);
    }

    TEST_F(HttpClientTest, receivedBytesRestartTheIdleClock)
    {
        m_server.route("/half", { .body = std::string(2000, 'h'), .delivery = Delivery::StallTwice });
        Outcome half;
        auto second = m_client.send({ .url = m_server.url("/half") }, half.handlers());
        ASSERT_TRUE(m_loop.runUntil([this] { return m_server.requestCount() == 1; }));
        // Spends 20,000 of the idle time before any body bytes arrive. Without a restart the limit
        // would pass 10,000 into the 29,999 advance below, and the request would already be done
        // there.
        m_loop.advance(20'000);
        m_server.release();
        // Waiting for a progress report proves that the client has taken in the first bytes before
        // the clock is moved again.
        ASSERT_TRUE(m_loop.runUntil([&half] { return !half.progress.empty(); }));
        m_loop.advance(29'999);
        EXPECT_FALSE(half.isDone()) << "the first bytes restarted the idle clock";
        m_loop.advance(1);
        ASSERT_TRUE(half.error);
        EXPECT_EQ(half.error->kind, HttpErrorKind::TimedOut);
        EXPECT_EQ(half.outcomes, 1);
    }

    TEST_F(HttpClientTest, headerBytesRestartTheIdleClockToo)
    {
        m_server.route("/headers-only", { .body = "late", .delivery = Delivery::StallFirst });
        Outcome outcome;
        auto request = m_client.send({ .url = m_server.url("/headers-only") }, outcome.handlers());
        // Uses up 20,000 of the idle time first, so only a restart by the headers lets the request
        // live through the following 29,000.
        m_loop.advance(20'000);
        ASSERT_TRUE(m_loop.runUntil([this] { return m_server.requestCount() == 1; }));
        // Headers alone cause no progress report to wait for, so the condition is never true and
        // the loop simply runs until its limit of 300.
        m_loop.runUntil([] { return false; }, 300); // the headers arrive
        m_loop.advance(29'000);
        EXPECT_FALSE(outcome.isDone()) << "the headers restarted the idle clock";
        m_loop.advance(1'000);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, HttpErrorKind::TimedOut);
    }

    TEST_F(HttpClientTest, overallDeadlineEndsARequestThatIsNeverIdleForLong)
    {
        // The deadline is set well below the idle limit, so at 10,000 only the deadline can end
        // the request.
        HttpClient client(m_loop, { .idleTimeoutMs = 30'000, .deadlineMs = 10'000 });
        m_server.route("/stalled", { .body = "late", .delivery = Delivery::StallFirst });
        Outcome outcome;
        auto request = client.send({ .url = m_server.url("/stalled") }, outcome.handlers());
        ASSERT_TRUE(m_loop.runUntil([this] { return m_server.requestCount() == 1; }));
        m_loop.advance(9'999);
        EXPECT_FALSE(outcome.isDone());
        m_loop.advance(1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, HttpErrorKind::TimedOut);
        // Both time limits give the kind TimedOut; the message is what tells them apart. The
        // 10,000 milliseconds appear in it as 10 seconds.
        EXPECT_EQ(outcome.error->message, "The request did not finish within 10 seconds");
        EXPECT_EQ(outcome.outcomes, 1);
    }

    TEST_F(HttpClientTest, bodyOverTheCapStopsTheTransferWithATypedError)
    {
        // The three routes cover the ways to meet the cap: 5000 bytes known from the announced
        // length, 200,000 that show only as they are counted, and exactly 1000, which is still
        // allowed.
        HttpClient client(m_loop, { .maxBodyBytes = 1000 });
        m_server.route("/announced", { .body = std::string(5000, 'a') });
        m_server.route("/chunked", { .body = std::string(200'000, 'c'), .announceLength = false });
        m_server.route("/fits", { .body = std::string(1000, 'f') });
        for (auto [path, isTooLarge] :
            { std::pair { "/announced", true }, { "/chunked", true }, { "/fits", false } }) {
            Outcome outcome;
            auto request = client.send({ .url = m_server.url(path) }, outcome.handlers());
            ASSERT_TRUE(runUntilDone(outcome)) << path;
            if (isTooLarge) {
                ASSERT_TRUE(outcome.error) << path;
                EXPECT_EQ(outcome.error->kind, HttpErrorKind::TooLarge) << path;
                EXPECT_EQ(outcome.error->message, "The answer is larger than 1000 bytes") << path;
                // Progress must never report more than the cap, even when the excess is noticed in
                // the middle of a transfer.
                for (auto const& step : outcome.progress)
                    EXPECT_LE(step.loaded, 1000u) << path;
            } else {
                ASSERT_TRUE(outcome.response) << path << ": " << outcome.error->message;
                EXPECT_EQ(outcome.response->body.size(), 1000u);
            }
        }
    }

    TEST_F(HttpClientTest, redirectsStayOnTheirHostAndSchemeUnlessTheRequestAllowsAnotherHost)
    {
        // Leads to the same server and port under another host name, so the name alone makes it
        // another host, and the request can still succeed when the policy allows it.
        std::string const otherHost = "http://localhost:" + std::to_string(m_server.port()) + "/final";
        m_server.route("/final", { .body = "done" });
        m_server.route("/relative", { .status = 302, .headers = { { "Location", "/final" } } });
        m_server.route("/absolute", { .status = 301, .headers = { { "Location", m_server.url("/final") } } });
        m_server.route("/other-host", { .status = 302, .headers = { { "Location", otherHost } } });
        m_server.route("/file", { .status = 302, .headers = { { "Location", "file:///etc/passwd" } } });
        m_server.route("/ftp", { .status = 307, .headers = { { "Location", "ftp://127.0.0.1/x" } } });
        struct Case {
            std::string_view path;
            RedirectPolicy policy;
            char const* refusal; // nullptr: the request ends at "/final"
        };
        // The same path with both policies shows that the policy decides. The file and ftp rows
        // use AnyHost so that the host rule cannot be the cause of the refusal, leaving only the
        // scheme.
        for (auto const& [path, policy, refusal] : {
                 Case { "/relative", RedirectPolicy::SameHost, nullptr },
                 Case { "/absolute", RedirectPolicy::SameHost, nullptr },
                 Case { "/other-host", RedirectPolicy::SameHost, "another host" },
                 Case { "/other-host", RedirectPolicy::AnyHost, nullptr },
                 Case { "/file", RedirectPolicy::AnyHost, "other than http and https" },
                 Case { "/ftp", RedirectPolicy::AnyHost, "other than http and https" },
             }) {
            Outcome outcome;
            auto request = m_client.send(
                { .url = m_server.url(std::string(path)), .redirects = policy }, outcome.handlers());
            ASSERT_TRUE(runUntilDone(outcome)) << path;
            if (refusal) {
                ASSERT_TRUE(outcome.error) << path;
                EXPECT_EQ(outcome.error->kind, HttpErrorKind::Redirect) << path;
                // The refusal is only a fragment of the message; it separates the redirect rules,
                // which all share one error kind.
                EXPECT_NE(outcome.error->message.find(refusal), std::string::npos) << outcome.error->message;
            } else {
                ASSERT_TRUE(outcome.response) << path << ": " << outcome.error->message;
                EXPECT_EQ(outcome.response->text(), "done") << path;
            }
        }
    }

    TEST(HttpClient, redirectsNeverLeadFromHttpsToHttp)
    {
        VirtualEventLoop loop;
        TestServer plain;
        TestServer secure({ .transport = test::Transport::Tls });
        plain.route("/final", { .body = "done" });
        secure.route("/down", { .status = 302, .headers = { { "Location", plain.url("/final") } } });
        // The client is given the server's own certificate, so the TLS connection succeeds and the
        // redirect rule is what ends the request. AnyHost below likewise rules out the host check.
        HttpClient client(loop, { .caBundle = secure.certificateFile().string() });
        Outcome outcome;
        auto request = client.send(
            { .url = secure.url("/down"), .redirects = RedirectPolicy::AnyHost }, outcome.handlers());
        ASSERT_TRUE(loop.runUntil([&] { return outcome.isDone(); }, 5000));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, HttpErrorKind::Redirect);
        EXPECT_NE(outcome.error->message.find("from https to plain http"), std::string::npos);
        // The refusal must come before the redirect is followed: the plain server may not see even
        // one request.
        EXPECT_EQ(plain.requestCount(), 0u);
    }

    TEST_F(HttpClientTest, cancelDuringATransferStopsEveryLaterEvent)
    {
        m_server.route("/photo", { .body = std::string(100'000, 'p'), .delivery = Delivery::StallMidway });
        Outcome outcome;
        auto request = m_client.send({ .url = m_server.url("/photo") }, outcome.handlers());
        // Waits for a first report, so the cancel falls in the middle of the body and not before
        // the transfer began.
        ASSERT_TRUE(m_loop.runUntil([&outcome] { return !outcome.progress.empty(); }));
        auto seen = outcome.progress.size();
        request.cancel();
        // A second cancel on the same handle must have no effect.
        request.cancel();
        m_server.release();
        // The pending work has to be gone as soon as cancel returns, before the loop takes another
        // turn.
        EXPECT_FALSE(m_client.hasPendingWork());
        m_loop.runUntil([] { return false; }, 100);
        // Twice the 30,000 idle limit, so a timer left behind by the cancelled request would fire
        // here and be counted as an outcome.
        m_loop.advance(60'000);
        EXPECT_EQ(outcome.progress.size(), seen);
        EXPECT_EQ(outcome.outcomes, 0);
    }

    TEST_F(HttpClientTest, cancelAfterTheAnswerArrivedButBeforeItsDeliveryStopsIt)
    {
        m_server.route("/quick", { .body = "done" });
        Outcome outcome;
        auto request = m_client.send({ .url = m_server.url("/quick") }, outcome.handlers());
        // Poll directly, so the outcome is queued for a later turn that has not run yet.
        for (int i = 0; i < 500 && m_client.hasPendingWork(); ++i)
            m_client.poll(10);
        ASSERT_FALSE(m_client.hasPendingWork());
        // Replacing the handle with an empty one drops the old subscription, which must stop the
        // delivery just as an explicit cancel does.
        request = Subscription();
        m_loop.runUntilIdle();
        EXPECT_EQ(outcome.outcomes, 0);
        // Progress is held back for a loop turn as well: polling alone has called none of the
        // handlers.
        EXPECT_TRUE(outcome.progress.empty());
    }

    TEST_F(HttpClientTest, sequentialRequestsReuseOneConnection)
    {
        m_server.route("/ping", { .body = "pong" });
        for (int i = 0; i < 5; ++i) {
            Outcome outcome;
            auto request = m_client.send({ .url = m_server.url("/ping") }, outcome.handlers());
            // Each request ends before the next begins, so no overlap forces a second connection
            // and the count of 1 below shows real reuse.
            ASSERT_TRUE(runUntilDone(outcome));
            ASSERT_TRUE(outcome.response);
        }
        EXPECT_EQ(m_server.requestCount(), 5u);
        EXPECT_EQ(m_server.connectionCount(), 1u);
    }

    TEST(HttpClient, endingTheClientEndsItsRequestsQuietly)
    {
        VirtualEventLoop loop;
        TestServer server;
        server.route("/slow", { .body = "x", .delivery = Delivery::StallFirst });
        Outcome outcome;
        // Declared outside the client's scope so that it outlives the client; the cancel after the
        // scope must cope with a client that no longer exists.
        Subscription request;
        {
            HttpClient client(loop);
            request = client.send({ .url = server.url("/slow") }, outcome.handlers());
            // The request is under way when the client ends, so there is a real transfer to
            // abandon.
            loop.runUntil([&server] { return server.requestCount() == 1; });
        }
        request.cancel();
        loop.advance(60'000);
        EXPECT_EQ(outcome.outcomes, 0);
    }

    TEST(HttpClient, certificatesAreVerified)
    {
        VirtualEventLoop loop;
        TestServer server({ .transport = test::Transport::Tls });
        server.route("/secure", { .body = "ok" });
        // Two clients differ only in the CA bundle and share one loop and one server, so the
        // different results can only come from certificate checking.
        HttpClient untrusting(loop);
        HttpClient trusting(loop, { .caBundle = server.certificateFile().string() });

        Outcome refused, accepted;
        auto first = untrusting.send({ .url = server.url("/secure") }, refused.handlers());
        auto second = trusting.send({ .url = server.url("/secure") }, accepted.handlers());
        ASSERT_TRUE(loop.runUntil([&] { return refused.isDone() && accepted.isDone(); }));
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->kind, HttpErrorKind::Tls) << refused.error->message;
        ASSERT_TRUE(accepted.response) << accepted.error->message;
        EXPECT_EQ(accepted.response->text(), "ok");
    }

    TEST(HttpClient, urlQueryIsAppendedToAnExistingQuery)
    {
        // No variables leave the URL unchanged, without a trailing question mark. The first
        // variable is joined with ? or, where a query exists, with &, and an empty value keeps its
        // equals sign.
        EXPECT_EQ(HttpClient::urlWithQuery("http://h/p", {}), "http://h/p");
        EXPECT_EQ(HttpClient::urlWithQuery("http://h/p", { { "a", "1 2" } }), "http://h/p?a=1%202");
        EXPECT_EQ(HttpClient::urlWithQuery("http://h/p?x=1", { { "a", "/" }, { "b", "" } }),
            "http://h/p?x=1&a=%2F&b=");
    }

}
}
