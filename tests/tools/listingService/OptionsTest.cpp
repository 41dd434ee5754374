/*
 * Checks how command-line words become service settings: ServiceOptionsParser::parse takes the
 * list of words and gives either options or an error. The tests cover a full set of options, the
 * values used when none is given, and inputs that must be refused. They start no service
 * themselves, as they look at the parse result alone.
 */
#include "tools/listing-service/ServiceOptions.h"

#include <gtest/gtest.h>

namespace listing {
namespace {

    TEST(ServiceOptionsTest, readsEveryOption)
    {
        auto parsed = ServiceOptionsParser::parse({ "--port", "0", "--port-file", "/tmp/p", "--db",
            "/tmp/x.sqlite", "--reset", "--version-id", "7.1.0", "--fault", "slow", "--fault-endpoint",
            "GetState", "--delay-ms", "250", "--times", "3" });
        ASSERT_TRUE(parsed.isOk()) << parsed.error();
        auto const& options = parsed.value();
        EXPECT_EQ(options.settings.port, 0);
        EXPECT_EQ(options.portFile, std::filesystem::path("/tmp/p"));
        EXPECT_EQ(options.settings.database, std::filesystem::path("/tmp/x.sqlite"));
        EXPECT_EQ(options.settings.seed, SeedPolicy::Reset);
        EXPECT_EQ(options.settings.versionId, "7.1.0");
        ASSERT_EQ(options.settings.faults.size(), 1u);
        EXPECT_EQ(options.settings.faults[0].first, "GetState");
        EXPECT_EQ(options.settings.faults[0].second.mode, FaultMode::Slow);
        EXPECT_EQ(options.settings.faults[0].second.delayMs, 250);
        EXPECT_EQ(options.settings.faults[0].second.times, 3);
    }

    TEST(ServiceOptionsTest, defaultsToPort47800AndTheCacheFolder)
    {
        auto parsed = ServiceOptionsParser::parse({});
        ASSERT_TRUE(parsed.isOk());
        EXPECT_EQ(parsed.value().settings.port, 47800);
        // Compares just the file name, as the folder part is not fixed by this test.
        EXPECT_EQ(parsed.value().settings.database.filename(), "listing-service.sqlite");
        EXPECT_TRUE(parsed.value().settings.faults.empty());
    }

    TEST(ServiceOptionsTest, refusesWhatItDoesNotKnow)
    {
        // Each list breaks one rule: a missing value, a port above 65535, a port that is no
        // number, an unknown fault mode, a status below 100 and an unknown option.
        for (auto const& arguments :
            std::vector<std::vector<std::string>> { { "--port" }, { "--port", "70000" }, { "--port", "x" },
                { "--fault", "explode" }, { "--status", "99" }, { "--frobnicate", "1" } })
            EXPECT_FALSE(ServiceOptionsParser::parse(arguments).isOk()) << arguments[0];
    }

}
}
