/*
 * Exercises the service's control requests, which make it misbehave on purpose so that a client's
 * error handling can be tested. Each test sets a fault by mode, usually for one endpoint, and then
 * makes ordinary requests to see its effect. A fault stays until it is replaced, reset or used up,
 * so the order of the calls within a test matters. The last test gives the fault in the start
 * options instead, and runs a service of its own for that.
 */
#include "tests/tools/listingService/ServiceFixture.h"

#include <chrono>
#include <future>

namespace listing::test {
namespace {

    using FaultTest = ServiceTest;

    // A failed assertion here leaves only this helper: the calling test is marked as failed but
    // carries on.
    void setFault(Variables variables)
    {
        auto got = ServiceTest::control("fault", variables);
        ASSERT_EQ(got.status, 200) << got.body;
    }

}

TEST_F(FaultTest, eachSwitchChangesTheAnswerAsNamed)
{
    // Kept from before the first fault, to show at the end that reset brings back exactly this
    // body.
    auto normal = get("GetState").body;

    // The faults below follow one another on the same endpoint without a reset, each taking the
    // place of the one before.
    setFault({ { "mode", "garbage" }, { "endpoint", "GetState" } });
    // Status 200 with an unreadable body: a client that looks only at the status would take it for
    // a success.
    auto garbage = get("GetState");
    EXPECT_EQ(garbage.status, 200);
    EXPECT_FALSE(decodeLikeClient(garbage.body).isDecodable);

    setFault({ { "mode", "status" }, { "status", "503" }, { "endpoint", "GetState" } });
    EXPECT_EQ(get("GetState").status, 503);

    setFault({ { "mode", "false" }, { "endpoint", "GetState" } });
    EXPECT_EQ(get("GetState").body, "false");
    EXPECT_FALSE(decodeLikeClient("false").isDecodable);

    setFault({ { "mode", "true" }, { "endpoint", "GetState" } });
    EXPECT_TRUE(decodeLikeClient(get("GetState").body).isBareTrue);

    setFault({ { "mode", "empty" }, { "endpoint", "GetState" } });
    EXPECT_EQ(get("GetState").body, "\"[]\"");

    setFault({ { "mode", "drop" }, { "endpoint", "GetState" } });
    // A dropped connection delivers no HTTP status, which the fixture's get reports as 0.
    EXPECT_EQ(get("GetState").status, 0);

    // Other endpoints are not touched, and a reset ends every switch.
    EXPECT_EQ(answer("GetCity", { { "a1", "1" } }).size(), 2u);
    ASSERT_EQ(control("reset").status, 200);
    EXPECT_EQ(get("GetState").body, normal);
}

TEST_F(FaultTest, aFaultForEveryEndpointCanBeLimitedToSomeAnswers)
{
    // Without an endpoint the fault applies to all, and they share one count: GetState uses the
    // first of the two answers, GetRoof the second, and the next GetRoof is normal again with six
    // entries.
    setFault({ { "mode", "empty" }, { "times", "2" } });
    EXPECT_EQ(get("GetState").body, "\"[]\"");
    EXPECT_EQ(get("GetRoof").body, "\"[]\"");
    EXPECT_EQ(answer("GetRoof").size(), 6u);
}

TEST_F(FaultTest, aSlowAnswerComesAfterTheDelay)
{
    setFault({ { "mode", "slow" }, { "delay", "150" }, { "endpoint", "GetCabinet" } });
    // Taken before the request, so the measured time includes the whole delay. Only a lower limit
    // is checked, as a busy machine may take longer.
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(answer("GetCabinet").size(), 5u);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
}

TEST_F(FaultTest, aStalledAnswerWaitsForItsRelease)
{
    setFault({ { "mode", "stall" }, { "endpoint", "GetNama" } });
    // The request blocks until the release, so it needs its own thread. launch::async forces one;
    // a deferred call would not start, and wait_for would not report a timeout. The future's
    // destructor also waits for the request, so the release has to come before the test ends.
    auto pending = std::async(std::launch::async, [] { return ServiceTest::get("GetNama"); });
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    ASSERT_EQ(control("release").status, 200);
    auto released = pending.get();
    EXPECT_EQ(released.status, 200);
    EXPECT_EQ(decodeLikeClient(released.body).value.size(), 5u);
}

TEST_F(FaultTest, changingAnswersDifferFromCallToCallAndStayDecodable)
{
    setFault({ { "mode", "change" }, { "endpoint", "GetFileInformation" } });
    std::vector<std::string> raws;
    for (int i = 0; i < 3; ++i)
        raws.push_back(get("GetFileInformation", { { "a1", "12" } }).body);
    // Only neighbouring answers are compared. The second one carries the mark "(1)" in NameCity
    // and must still decode.
    EXPECT_NE(raws[0], raws[1]);
    EXPECT_NE(raws[1], raws[2]);
    auto second = decodeLikeClient(raws[1]);
    ASSERT_TRUE(second.isDecodable);
    EXPECT_NE(second.value[0]["NameCity"].get<std::string>().find("(1)"), std::string::npos);
    setFault({ { "mode", "change" }, { "endpoint", "GetNearestGPS" } });
    auto first = get("GetNearestGPS", { { "a1", "35.7" }, { "a2", "51.4" } }).body;
    EXPECT_NE(get("GetNearestGPS", { { "a1", "35.7" }, { "a2", "51.4" } }).body, first);
}

TEST_F(FaultTest, controlRefusesUnknownSwitches)
{
    // Refused one by one: an unknown mode, an unknown endpoint, a negative delay and a status of
    // 700. An unknown command is a 404 instead.
    EXPECT_EQ(control("fault", { { "mode", "explode" } }).status, 400);
    EXPECT_EQ(control("fault", { { "mode", "slow" }, { "endpoint", "Nowhere" } }).status, 400);
    EXPECT_EQ(control("fault", { { "mode", "slow" }, { "delay", "-5" } }).status, 400);
    EXPECT_EQ(control("fault", { { "mode", "status" }, { "status", "700" } }).status, 400);
    EXPECT_EQ(control("launch").status, 404);
}

TEST_F(FaultTest, requestsAreListedAsTheServiceReceivedThem)
{
    get("GetCity", { { "a1", "2" } });
    post("GetUserPass", R"({"UserName":"x","Password":""})");
    auto listed = Json::parse(control("requests").body);
    // Exactly the two service calls: the control request that fetches the list is not in it.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["endpoint"], "GetCity");
    EXPECT_EQ(listed[0]["query"]["a1"], "2");
    EXPECT_EQ(listed[1]["method"], "POST");
}

TEST_F(FaultTest, faultsGivenAtStartApplyFromTheFirstAnswer)
{
    // Declared before the service, so the folder is destroyed after it and the database file is
    // not removed while in use.
    rt::test::TemporaryFolder folder;
    auto started = ListingService::start({ .database = folder / "db.sqlite",
        .faults = { { "GetState", Fault { .mode = FaultMode::BareFalse } } } });
    ASSERT_TRUE(started.isOk()) << started.error();
    httplib::Client client("127.0.0.1", started.value()->port());
    EXPECT_EQ(client.Get("/Service.svc/GetState")->body, "false");
    EXPECT_NE(client.Get("/Service.svc/GetRoof")->body, "false");
}

}
