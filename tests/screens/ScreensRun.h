#pragma once

#include "src/shell/PopMenu1.h"
#include "src/shell/PopMenu2.h"
#include "src/shell/appManager/App.h"
#include "src/shell/appManager/LightImage.h"
#include "src/shell/appManager/PageManager.h"
#include "src/shell/popForm/PopButton.h"
#include "src/shell/popForm/PopMenuContent.h"
#include "src/toolkit/Obj.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/device/StageText.h"
#include "platform/device/StageTextLayer.h"
#include "platform/display/DisplayObjectContainer.h"

#include "tests/screens/HeadlessApp.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/listing-service/ListingService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace app::test {

// The whole app on the headless backend as the host starts it (the screens' document class),
// against the sample listing service on a loopback port, seeded once for the test program.
class ScreensRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (s_service)
            return;
        s_serviceFolder = std::make_unique<rt::test::TemporaryFolder>();
        auto started
            = listing::ListingService::start({ .database = s_serviceFolder->path() / "listings.sqlite" });
        ASSERT_TRUE(started);
        s_service = std::move(started.value());
    }

    ~ScreensRun() override
    {
        stop();
        s_service->faults().clear();
    }

    void start(std::string const& profile = "desktop", std::optional<std::string> domain = std::nullopt)
    {
        m_backend = headlessBackend(m_folder.path(), profile);
        m_context.emplace(appContextSetup(*m_backend, m_folder.path()));
        auto started = startScreens(domain.value_or(s_service->serviceUrl()));
        ASSERT_TRUE(started) << started.error();
        m_shell = started.value();
    }
    void startHome(std::string const& profile = "desktop", std::optional<std::string> domain = std::nullopt)
    {
        start(profile, std::move(domain));
        ASSERT_TRUE(m_backend->runTicksUntil([this] { return m_shell->appIsReady(); }, 600));
        settle();
    }
    void stop()
    {
        if (m_shell) {
            if (auto* parent = m_shell->parent())
                parent->removeChild(*m_shell);
        }
        m_shell.reset();
        m_context.reset();
        m_backend.reset();
    }

    void settle(std::uint64_t ticks = 30) { m_backend->runTicks(ticks); }
    // Lets the loopback service answer: real time passes, the virtual clock does not.
    bool waitFor(std::function<bool()> const& condition, double realMs = 10'000)
    {
        return m_backend->loop().runUntil(condition, realMs);
    }
    // Runs frames (at most `frames`) until every picture widget within shows its picture
    // whole: a picture decodes over frames, then fades in.
    bool settleUntilPicturesShow(rt::DisplayObjectContainer const& within, int frames = 300)
    {
        auto const pictures = Obj::findAllClass<LightImage>(&within);
        auto const shown = [&pictures] {
            return std::ranges::all_of(pictures,
                [](auto const& picture) { return picture->shownBitmapData() && picture->alpha() >= 1; });
        };
        for (int frame = 0; frame < frames && !shown(); ++frame)
            settle(1);
        return !pictures.empty() && shown();
    }
    // Waits for the service, then lets the frames run.
    bool waitAndSettle(std::function<bool()> const& condition)
    {
        bool met = waitFor(condition);
        settle();
        return met;
    }

    void navigate(std::string const& id, std::int32_t level) { openPage(*m_shell, id, level); }
    std::string shownPageId() const
    {
        auto shown = m_shell->pageManagerObject()->shownEvent();
        return shown ? shown->myID : std::string();
    }
    // The page on show, as its class.
    template <typename T> std::shared_ptr<T> page() const { return findIn<T>(*m_shell->pageManagerObject()); }

    // A tap at the centre of the object as it shows on the screen.
    void tapOn(rt::DisplayObject const& object)
    {
        auto bounds = object.localBounds();
        auto global = object.localToGlobal({ bounds.x + bounds.width / 2, bounds.y + bounds.height / 2 });
        m_backend->tap(stage().screenMatrix().transformPoint(global));
        settle(2);
    }
    // Types into a text box clip: a tap opens its input, what it held is deleted, the text
    // goes in, the edit ends.
    void typeInto(rt::DisplayObject const& box, std::string const& text)
    {
        tapOn(box);
        auto* input = m_backend->device().textInput().focused();
        ASSERT_TRUE(input);
        input->selectRange(int(input->text().size()), int(input->text().size()));
        while (!input->text().empty())
            input->deleteBackward();
        m_backend->type(text);
        m_backend->device().textInput().clearFocus();
        settle(2);
    }

    // A part by its path of instance names ("body_mc/box_mc").
    std::shared_ptr<rt::DisplayObjectContainer> part(
        rt::DisplayObjectContainer const& in, std::string const& path)
    {
        std::shared_ptr<rt::DisplayObjectContainer> found;
        rt::DisplayObjectContainer const* current = &in;
        std::size_t start = 0;
        while (current) {
            auto slash = path.find('/', start);
            auto name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = Obj::get<rt::DisplayObjectContainer>(name, current);
            if (slash == std::string::npos)
                break;
            current = found.get();
            start = slash + 1;
        }
        EXPECT_TRUE(found) << path;
        return found;
    }
    // Chooses the button of that title on the open picker.
    void choose(std::string const& title)
    {
        auto picker = findIn<PopMenu1>(*m_shell);
        ASSERT_TRUE(picker);
        ASSERT_TRUE(picker->isShown());
        std::shared_ptr<PopButton> button;
        for (auto const& candidate : Obj::findAllClass<PopButton>(picker.get())) {
            if (candidate->title == title)
                button = candidate;
        }
        ASSERT_TRUE(button) << title;
        tapOn(*button);
        settle();
    }
    // The text of the notice on show, empty when none shows.
    std::string noticeText() const
    {
        auto notice = findIn<PopMenu2>(*m_shell);
        if (!notice || !notice->isShown() || !notice->shownContent())
            return {};
        return notice->shownContent()->mainTXT;
    }

    void expectScreen(std::string const& name)
    {
        auto frame = m_backend->screenFrame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(matchesGolden(*frame.value(), name));
    }

    rt::Stage& stage() { return m_backend->stage(); }
    static listing::ListingService& service() { return *s_service; }

    rt::test::TemporaryFolder m_folder;
    std::unique_ptr<rt::HeadlessBackend> m_backend;
    std::optional<AppContext> m_context;
    std::shared_ptr<App> m_shell;

    static inline std::unique_ptr<rt::test::TemporaryFolder> s_serviceFolder;
    static inline std::unique_ptr<listing::ListingService> s_service;
};

}
