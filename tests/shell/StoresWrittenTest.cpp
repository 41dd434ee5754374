/*
 * Checks that what the app keeps in its local stores gets to disk and is still there in the next
 * run. One test changes an open store and deactivates the app, then reads the file through a
 * second store. The other lets the store look-ups run against a loopback server, restarts, and
 * expects the links without a new look-up.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/shell/ShellRun.h"

#include "src/toolkit/DevicePrefrence.h"

#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include "tests/support/TestServer.h"

namespace app::test {

namespace {

    // What a store's file holds now, read without the open store.
    rt::Value onDisk(std::filesystem::path const& file, std::string_view key)
    {
        // A fresh store reads the file itself, so values that the open store holds only in memory
        // come back undefined.
        return rt::LocalStore(file, "reader").get(key);
    }

}

TEST_F(ShellRun, deactivationWritesEveryStoreWithChanges)
{
    startHome();
    auto& stores = m_context->stores();
    auto store = stores.open("someStore", "/");
    store->set("flag", true);
    auto untouched = stores.fileOf("untouched", "/");
    stores.open("untouched", "/");
    // Without this check the one after the deactivation could not show which step did the writing.
    EXPECT_TRUE(onDisk(store->file(), "flag").isUndefined());
    backend().deactivate();
    EXPECT_EQ(onDisk(store->file(), "flag"), rt::Value(true));
    EXPECT_FALSE(store->hasUnwrittenChanges());
    EXPECT_FALSE(std::filesystem::exists(untouched)) << "a store without changes is not written";
}

class DeviceFactsTest : public ShellFixture {
protected:
    DeviceFactsTest()
    {
        DevicePrefrence::setStoreAddresses({ .packagerPrefix = "air.",
            .appStorePage = m_server.url(""),
            .appStoreLookup = m_server.url(""),
            .cafeBazaar = m_server.url(""),
            .googlePlay = m_server.url(""),
            .myket = m_server.url("") });
    }
    ~DeviceFactsTest() override
    {
        // The context ends first, while the server member still exists; members are destroyed only
        // after this body.
        endContext();
        DevicePrefrence::setStoreAddresses({});
    }
    rt::test::TestServer m_server;
};

TEST_F(DeviceFactsTest, storeProbeFlagsOutliveTheRun)
{
    m_server.route("/app/air.ir.zorvane.melk", { .body = "ir.zorvane.melk and again ir.zorvane.melk" });
    m_server.route("/store/apps/details", { .body = "<html>play</html>" });
    m_server.route("/lookup", { .body = R"({"resultCount": 0, "results": []})" });
    DevicePrefrence::createDownloadLink();
    // Four requests at the server do not mean four answers handled, so the client's pending work
    // has to drain as well.
    ASSERT_TRUE(runUntil([this] { return m_server.requestCount() >= 4 && !http().hasPendingWork(); }));
    m_loop.runUntilIdle();
    ASSERT_NE(DevicePrefrence::downloadLink_cafeBazar(), "");
    restart();
    EXPECT_NE(DevicePrefrence::downloadLink_cafeBazar(), "");
    EXPECT_NE(DevicePrefrence::downloadLink_myketStore(), "");
    EXPECT_NE(DevicePrefrence::downloadLink_playStore(), "");
}

}
