/*
 * Sets routes on a local HTTP server, calls them with a real httplib client and compares what
 * arrives with what was set. Each test builds its own server and reaches it by the port it
 * reports, so no routes or logs carry over. Besides plain answers, the tests cover bodies sent
 * without a length, cut off, corrupted, or held back until release() is called.
 */
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

namespace rt::test {
namespace {

    TEST(TestServer, answersRoutesAndRecordsRequests)
    {
        TestServer server;
        server.route("/hello", { .body = "hi", .contentType = "text/plain" });
        httplib::Client client("127.0.0.1", server.port());
        // Both requests below must share one connection for connectionCount() to end at 1.
        client.set_keep_alive(true);

        auto answer = client.Get("/hello?a=1&b=x%20y");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "hi");

        auto missing = client.Post("/nowhere", "{}", "application/json");
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404);

        // The log keeps arrival order and holds the request that got 404 as well, hence two
        // entries.
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].query.find("b")->second, "x y");
        EXPECT_EQ(requests[1].body, "{}");
        EXPECT_EQ(requests[1].contentType, "application/json");
        EXPECT_EQ(server.connectionCount(), 1u);
    }

    TEST(TestServer, deliversEveryWayAsked)
    {
        TestServer server;
        std::string body(1000, 'x');
        server.route("/chunked", { .body = body, .announceLength = false });
        server.route("/drop", { .body = body, .delivery = Delivery::Drop });
        server.route("/garbage", { .body = body, .delivery = Delivery::Garbage });
        server.route("/error", { .status = 503, .body = "busy" });
        httplib::Client client("127.0.0.1", server.port());

        EXPECT_EQ(client.Get("/chunked")->body, body);
        // A dropped transfer gives no result at all, while an error status such as the 503 below
        // still gives a result to read.
        EXPECT_FALSE(client.Get("/drop"));
        EXPECT_NE(client.Get("/garbage")->body, body);
        EXPECT_EQ(client.Get("/error")->status, 503);
    }

    TEST(TestServer, anAnswerInStepsSendsOnePieceForEachRelease)
    {
        TestServer server;
        std::string body(1000, 'x');
        server.route("/steps", { .body = body, .delivery = Delivery::InSteps });
        httplib::Client client("127.0.0.1", server.port());
        // The next piece is released only once the one before has fully arrived, so the bytes
        // received stop at every piece's end.
        std::vector<std::size_t> const ends { 251, 502, 753, 1000 };
        std::vector<std::size_t> reached;
        std::string received;
        // Get blocks this thread until the whole answer is in, so the first piece is released
        // beforehand and the others from the callback.
        server.release();
        auto answer = client.Get("/steps", [&](char const* data, std::size_t length) {
            received.append(data, length);
            // A piece may arrive in several parts, so the running total decides when to release:
            // three pieces of 251 bytes, then one of 247.
            if (std::find(ends.begin(), ends.end(), received.size()) != ends.end()) {
                reached.push_back(received.size());
                server.release();
            }
            // Returning false would cancel the transfer.
            return true;
        });
        ASSERT_TRUE(answer);
        EXPECT_EQ(received, body);
        EXPECT_EQ(reached, ends);
    }

    TEST(TestServer, stalledAnswerContinuesOnceReleased)
    {
        TestServer server;
        server.route("/stall", { .body = "abcd", .delivery = Delivery::StallMidway });
        httplib::Client client("127.0.0.1", server.port());
        std::string received;
        auto answer = client.Get("/stall", [&](char const* data, std::size_t length) {
            received.append(data, length);
            if (received == "ab")
                server.release();
            return true;
        });
        ASSERT_TRUE(answer);
        EXPECT_EQ(received, "abcd");
    }

}
}
