/*
 * Checks the decision whether the running app is too old, from the comparison of two version
 * strings up to the full check against a version file on a loopback server. A check ends in one of
 * two callbacks, current or outdated, and a readable file is kept in a local store. Later checks
 * fall back on that copy when the file cannot be fetched, so several tests first plant a copy and
 * then change what the server answers.
 */
#include "tests/shell/ShellFixture.h"

#include "src/shell/VersionController.h"

#include "tests/support/TestServer.h"

namespace app::test {

namespace {

    std::string versionFile(
        std::string const& id, std::string const& android = "market://details?id=ir.zorvane.melk")
    {
        return "<version><id>" + id + "</id><text>به روز کنید</text><url_android>" + android
            + "</url_android><url_ios>https://apps.apple.com/app/id1</url_ios></version>";
    }

}

TEST(VersionController, comparesTheFirstTwoPartsWithMissingPartsAsZero)
{
    struct Case {
        char const* app;
        char const* server;
        bool current;
    };
    // Parts compare as numbers, so 1.9 is older than 1.10, and the third part is left out, so
    // 1.2.3 is current against 1.2.9. A bare 7 counts as 7.0, and an empty or wordy server version
    // reads as zero, which leaves the app current.
    for (auto const& [app, server, current] : std::initializer_list<Case> {
             { "1.99.0", "2.0.0", false },
             { "1.8.2", "1.8.2", true },
             { "1.2.0", "1.2", true },
             { "1.2", "1.2.0", true },
             { "1.9.3", "1.10.0", false },
             { "1.2.3", "1.2.9", true },
             { "6.3.0", "", true },
             { "1.0.0", "abc", true },
             { "6.3.0", "6.4", false },
             { "6.3.0", "7", false },
         })
        EXPECT_EQ(VersionController::isCurrent(app, server), current) << app << " vs " << server;
}

class VersionCheckTest : public ShellFixture {
protected:
    // Ends the context while the server member is still alive.
    ~VersionCheckTest() override { endContext(); }

    struct Outcome {
        bool done = false;
        bool outdated = false;
    };

    // Runs one check as app version 6.3.0 and waits for either callback. If neither comes in time
    // both flags stay false, so a test that expects one of them fails.
    Outcome check(std::string const& path)
    {
        Outcome outcome;
        bool ended = false;
        VersionController::controllVersion([&outcome, &ended] { outcome.done = ended = true; },
            [&outcome, &ended] { outcome.outdated = ended = true; }, m_server.url(path), "6.3.0");
        runUntil([&ended] { return ended; });
        return outcome;
    }
    std::optional<std::string> stored()
    {
        auto const& value
            = stores().open(VersionController::storeName, "/")->get(VersionController::storeKey);
        // An empty optional stands for no stored text, which keeps it apart from a stored empty
        // string.
        return value.isText() ? std::optional(value.asText()) : std::nullopt;
    }

    rt::test::TestServer m_server;
};

TEST_F(VersionCheckTest, currentAndOutdatedFiles)
{
    m_server.route("/version/melk.xml", { .body = versionFile("6.3.0") });
    auto current = check("/version/melk.xml");
    EXPECT_TRUE(current.done);
    EXPECT_FALSE(VersionController::appStoreURL().has_value());
    EXPECT_EQ(stored(), versionFile("6.3.0"));

    m_server.route("/version/melk.xml", { .body = versionFile("6.4.0") });
    auto outdated = check("/version/melk.xml");
    EXPECT_TRUE(outdated.outdated);
    EXPECT_EQ(VersionController::appStoreURL(), "market://details?id=ir.zorvane.melk");
    EXPECT_EQ(VersionController::hintText(), "به روز کنید");
}

TEST_F(VersionCheckTest, iosOpensItsOwnStorePage)
{
    // The profile has to be set before the check, since it decides which of the file's two store
    // addresses is taken.
    useProfile("ios");
    m_server.route("/v.xml", { .body = versionFile("7.0") });
    EXPECT_TRUE(check("/v.xml").outdated);
    EXPECT_EQ(VersionController::appStoreURL(), "https://apps.apple.com/app/id1");
}

TEST_F(VersionCheckTest, offlineRunsUseTheStoredCopy)
{
    // With neither a file nor a stored copy the app counts as current, so a first run without a
    // connection is not held up.
    EXPECT_TRUE(check("/missing.xml").done);

    m_server.route("/v.xml", { .body = versionFile("9.0.0") });
    EXPECT_TRUE(check("/v.xml").outdated);
    restart();
    // The 9.0.0 file stored before the restart decides here, as the server has nothing at this
    // path.
    EXPECT_TRUE(check("/missing.xml").outdated);
}

TEST_F(VersionCheckTest, garbageAnswerCountsAsCurrentAndKeepsTheStoredCopy)
{
    m_server.route("/v.xml", { .body = versionFile("9.0.0") });
    EXPECT_TRUE(check("/v.xml").outdated);
    m_server.route("/v.xml", { .body = "<html><body>Error 500", .contentType = "text/html" });
    // The stored 9.0.0 would say outdated, so the result shows that an unreadable answer does not
    // fall back on the copy as a missing file does.
    EXPECT_TRUE(check("/v.xml").done);
    EXPECT_EQ(stored(), versionFile("9.0.0"));

    m_server.route("/bytes.xml", { .delivery = rt::test::Delivery::Garbage });
    EXPECT_TRUE(check("/bytes.xml").done);
}

TEST_F(VersionCheckTest, storedCopyThatIsNoXmlCountsAsCurrent)
{
    // Planted directly, because a check does not store an answer that is no version file.
    stores().open(VersionController::storeName, "/")->set(VersionController::storeKey, rt::Value("<broken"));
    EXPECT_TRUE(check("/missing.xml").done);
}

}
