#pragma once

#include "src/host/AppContext.h"
#include "src/shell/appManager/App.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/contents/History.h"
#include "src/shell/support/MainLayout.h"

#include "platform/backend/headless/HeadlessBackend.h"

#include "tests/support/EventRecorder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app::test {

// The whole app on the headless backend: the shipped Data folder copied to a temporary app
// folder, a context over the backend, the main layout placed on the stage. Events the shell
// announces on the stage are recorded in order.
class ShellRun : public ::testing::Test {
protected:
    ~ShellRun() override { stop(); }

    void prepare(std::string const& profile = "desktop")
    {
        auto app = m_folder / "app";
        std::filesystem::create_directories(app);
        if (!std::filesystem::exists(app / "Data"))
            std::filesystem::copy(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data", app / "Data",
                std::filesystem::copy_options::recursive);
        m_context.reset();
        m_backend.reset();
        auto device = rt::DeviceProfile::named(profile).value();
        m_backend = rt::HeadlessBackend::create({ .profileName = profile,
                                                    .appFolder = app,
                                                    .design = { 768, 1024 },
                                                    .screen = rt::Size { double(device.screenResolutionX()),
                                                        double(device.screenResolutionY()) } })
                        .value();
        for (char const* name : { "storage", "documents", "temporary" })
            std::filesystem::create_directories(m_folder / name);
        m_context.emplace(AppContextSetup { .loop = m_backend->loop(),
            .device = m_backend->device(),
            .stage = m_backend->sharedStage(),
            .folders = { .application = app,
                .storage = m_folder / "storage",
                .documents = m_folder / "documents",
                .temporaryBase = m_folder / "temporary" },
            .storesFolder = m_storesFolder.value_or(m_folder / "stores") });
        for (auto type : { "contentsAreReady", "APP_STARTS", "HOME_IS_READY" })
            m_events.listen(stage(), type);
    }
    // Places the main clip; the shell is then constructed.
    void start(std::string const& profile = "desktop")
    {
        prepare(profile);
        place();
    }
    void place()
    {
        auto started = MainLayout::start();
        ASSERT_TRUE(started) << started.error();
        m_shell = started.value();
    }
    void stop()
    {
        if (m_shell)
            detachShell();
        m_shell.reset();
        m_context.reset();
        m_backend.reset();
    }
    void detachShell()
    {
        if (auto* parent = m_shell->parent())
            parent->removeChild(*m_shell);
    }
    // Runs until the home page is ready, then lets the animations settle.
    void startHome(std::string const& profile = "desktop")
    {
        start(profile);
        ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
        settle();
    }
    void settle() { m_backend->runTicks(30); }
    void writeData(std::string const& name, std::string const& text) const
    {
        std::ofstream(m_folder / "app" / "Data" / name, std::ios::binary) << text;
    }

    rt::Stage& stage() { return m_backend->stage(); }
    rt::HeadlessBackend& backend() { return *m_backend; }
    std::vector<std::string> historyIds() const
    {
        std::vector<std::string> ids;
        for (auto const& link : History::history())
            ids.push_back(link.id);
        return ids;
    }
    // Asks for a page change the way a screen does, from inside the layout.
    void navigate(std::string const& id, std::int32_t level, AppEventContentOptions options = {})
    {
        LinkData link;
        link.id = id;
        link.level = level;
        AppEventContent event(link, options);
        m_shell->pageManagerObject()->dispatchEvent(event);
    }
    std::string shownTitle() const { return m_shell->titleManager()->title().field()->text(); }
    std::string shownPageId() const { return m_shell->pageManagerObject()->shownEvent()->myID; }

    rt::test::TemporaryFolder m_folder;
    // Stores somewhere else, when set before prepare (another process's, for example).
    std::optional<std::filesystem::path> m_storesFolder;
    std::unique_ptr<rt::HeadlessBackend> m_backend;
    std::optional<AppContext> m_context;
    std::shared_ptr<App> m_shell;
    rt::test::EventRecorder m_events;
};

}
