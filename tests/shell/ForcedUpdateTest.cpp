/*
 * Runs the whole app against a local test server that supplies the version file, and checks which
 * URLs the headless device records as opened. The fixture's helper routes the answer, prepares the
 * context, moves the service domain and only then places the shell, so the request sent at
 * start-up already goes to the test server. With id 6.3.0 nothing opens; with 7.0.0 the store link
 * decides.
 */
#include "tests/shell/ShellRun.h"

#include "src/shell/VersionController.h"
#include "src/shell/contents/Config.h"
#include "src/shell/contents/Contents.h"

#include "platform/io/HttpClient.h"

#include "tests/support/TestServer.h"

namespace app::test {

class ForcedUpdateTest : public ShellRun {
protected:
    // The base destructor stops the app too, but it runs after m_server is destroyed. Stopping
    // here ends shell, context and backend while the server still exists.
    ~ForcedUpdateTest() override { stop(); }

    // Starts the app with the listing service moved to the test server, as ./run does.
    void startOutdatedOrNot(std::string const& versionFile)
    {
        m_server.route("/version/melk.xml", { .body = versionFile });
        prepare();
        Config::useDomain(m_server.url("/Service.svc/"));
        place();
        // Without this wait the next one could pass before any request was made.
        ASSERT_TRUE(m_backend->loop().runUntil([this] { return m_server.requestCount() > 0; }, 5000));
        ASSERT_TRUE(
            m_backend->loop().runUntil([] { return !AppContext::current().http().hasPendingWork(); }, 5000));
        m_backend->loop().runUntilIdle();
    }
    std::vector<std::string> const& opened() { return m_backend->device().recordedUrls().opened(); }

    rt::test::TestServer m_server;
};

TEST_F(ForcedUpdateTest, theDomainOptionMovesTheVersionFileToo)
{
    startOutdatedOrNot("<v><id>6.3.0</id></v>");
    EXPECT_EQ(Contents::config()->domain, m_server.url("/Service.svc/"));
    // The version address keeps the server part of the domain and swaps "/Service.svc/" for
    // "/version/".
    EXPECT_EQ(Contents::config()->version_controll_url, m_server.url("/version/"));
    EXPECT_EQ(m_server.requests().at(0).path, "/version/melk.xml");
    EXPECT_TRUE(opened().empty());
}

TEST_F(ForcedUpdateTest, anOutdatedAppOpensTheStorePageNowAndOnEveryTap)
{
    startOutdatedOrNot("<v><id>7.0.0</id><url_android>market://details?id=ir.zorvane.melk</url_android></v>");
    EXPECT_EQ(opened(), (std::vector<std::string> { "market://details?id=ir.zorvane.melk" }));
    EXPECT_EQ(m_shell->introMC()->parent(), m_shell.get()) << "the intro comes back over everything";
    backend().tap({ 200, 400 });
    EXPECT_EQ(opened().size(), 2u);
}

TEST_F(ForcedUpdateTest, aStorePageOutsideTheOpenersListOrEmptyOpensNothing)
{
    startOutdatedOrNot("<v><id>7.0.0</id><url_android>javascript:alert(1)</url_android></v>");
    EXPECT_TRUE(opened().empty());
    // A second start in one test gets a new backend, so its list of opened URLs begins empty.
    stop();
    startOutdatedOrNot("<v><id>7.0.0</id></v>");
    backend().tap({ 200, 400 });
    EXPECT_TRUE(opened().empty());
}

}
