/*
 * Checks the developer page inside the running app: how it opens in the first dialog, what it
 * shows, and where its store button leads. The tests navigate to it by its fixed page id, let the
 * dialog settle for some ticks and then tap its clips. Addresses opened by a tap are read from the
 * device's record. The last test asks the descriptor self-check whether the layout offers what the
 * page needs.
 */
#include "tests/shell/popForm/DialogRun.h"

#include "src/shell/appManager/DeveloperPage.h"
#include "src/shell/support/DescriptorChecks.h"
#include "src/toolkit/DevicePrefrence.h"

#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include "tests/support/TestServer.h"

namespace app::test {

// The app with its dialogs; the store look-ups the developer page starts go to a loopback
// server that knows nothing.
class DeveloperPageTest : public DialogRun {
protected:
    DeveloperPageTest()
    {
        DevicePrefrence::setStoreAddresses({ .packagerPrefix = "air.",
            .appStorePage = m_server.url(""),
            .appStoreLookup = m_server.url(""),
            .cafeBazaar = m_server.url("/bazaar"),
            .googlePlay = m_server.url(""),
            .myket = m_server.url("") });
    }
    ~DeveloperPageTest() override
    {
        // The app stops before the addresses are reset and before the server member goes, so no
        // look-up outlives what it talks to.
        stop();
        DevicePrefrence::setStoreAddresses({});
    }

    std::shared_ptr<DeveloperPage> showDeveloperPage()
    {
        navigate(std::string(AppEvent::developer_static_pageid), -1);
        ticks(20);
        auto const& shown = first().shownContent();
        // Gives null both when the dialog shows nothing and when it shows some other kind of
        // content, so callers assert on the result first.
        return shown ? std::dynamic_pointer_cast<DeveloperPage>(shown->displayObject) : nullptr;
    }
    std::vector<std::string> const& opened() { return backend().device().recordedUrls().opened(); }

    rt::test::TestServer m_server;
};

TEST_F(DeveloperPageTest, opensInTheFirstDialogAndLeavesThePageAlone)
{
    open();
    navigate("page_1", 1);
    settle();
    auto page = showDeveloperPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(first().isShown());
    // The page opens over the current one: neither the history nor the current event takes it up.
    EXPECT_EQ(historyIds(), (std::vector<std::string> { "home", "page_1" }));
    EXPECT_EQ(App::currentAppEvent()->myID, "page_1");
    EXPECT_EQ(shownPageId(), "page_1");
    ASSERT_EQ(first().shownContent()->buttonList.size(), 1u);
    EXPECT_EQ(first().shownContent()->buttonList.front().title(), back()) << "a hidden back button";
    EXPECT_TRUE(first().shownContent()->buttonList.front().isHidden());

    EXPECT_EQ(page->appNameTF()->parent(), page->appNameContainerMC().get())
        << "the name sits in a clip of its own";
    EXPECT_EQ(page->appNameTF()->x(), 0);
    ASSERT_NE(page->versionTF(), nullptr);
    EXPECT_EQ(page->versionTF()->text(), DevicePrefrence::appVersion());

    tapOn(*page->closeMC());
    ticks(20);
    EXPECT_FALSE(first().isShown());
}

TEST_F(DeveloperPageTest, storeButtonOpensTheFirstKnownStorePage)
{
    start("android");
    // The app is started here with a chosen profile, so the test itself has to wait until it is
    // ready to navigate.
    ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
    auto page = showDeveloperPage();
    ASSERT_NE(page, nullptr);
    tapOn(*page->storeMC());
    EXPECT_TRUE(opened().empty()) << "no store address is known yet";

    // Sets the flag a successful look-up would leave. The page is already open, so the second tap
    // shows that the address is worked out at the tap and not when the page is built.
    m_context->stores().open(DevicePrefrence::storeName, "/")->set("cafeid", true);
    tapOn(*page->storeMC());
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened().front(), DevicePrefrence::downloadLink_cafeBazar());
    // Only this store's base address has the bazaar path, which tells it from the others on the
    // same server.
    EXPECT_NE(opened().front().find("/bazaar/app/"), std::string::npos);
}

TEST_F(DeveloperPageTest, theLayoutDrawsADeveloperPageTheSelfCheckCanBuild)
{
    open();
    // The report is searched for the page's name; not finding it means the check has no complaint
    // about this page.
    EXPECT_EQ(DescriptorChecks::collect({ .developerPage = true }).find("DeveloperPage"), std::string::npos);
}

}
