#pragma once

#include "src/host/AppContext.h"

#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/core/VirtualEventLoop.h"
#include "platform/display/Stage.h"
#include "platform/io/HttpClient.h"
#include "platform/io/LocalStores.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace app::test {

inline constexpr char const* sampleDescriptor
    = R"(<application xmlns="urn:zorvane:application:1" minimumPatchLevel="0">
	<id>ir.zorvane.melk</id>
	<name>Zorvane</name>
	<versionNumber>6.3.0</versionNumber>
	<publisherID>pub1</publisherID>
	<initialWindow>
		<aspectRatio>portrait</aspectRatio>
		<fullScreen>true</fullScreen>
	</initialWindow>
</application>)";

// A fresh app context for each test: the virtual loop, a headless device (desktop profile,
// the sample descriptor, recorded URLs), a 540 by 960 stage, and file roots and stores in a
// temporary folder. restart() builds the context again on the same folders, as a new run of
// the app would; the loop, the device and the stage stay. A new profile or descriptor
// gives a new device.
class AppContextFixture : public ::testing::Test {
protected:
    AppContextFixture() { start(Device::Renew); }
    ~AppContextFixture() override { m_context.reset(); }

    AppContext& context() { return *m_context; }
    rt::HeadlessDevice& device() { return *m_device; }
    rt::Stage& stage() { return *m_stage; }
    rt::HttpClient& http() { return m_context->http(); }
    rt::LocalStores& stores() { return m_context->stores(); }
    std::filesystem::path folder(rt::FileRoot root) const { return m_context->roots().folder(root); }
    std::filesystem::path storesFolder() const { return m_folder / "stores"; }
    // URLs the app opened outside, oldest first.
    std::vector<std::string> const& openedUrls() { return m_device->recordedUrls().opened(); }

    void restart() { start(Device::Keep); }
    void useProfile(std::string_view name)
    {
        m_profile = rt::DeviceProfile::named(name).value();
        start(Device::Renew);
    }
    void useDescriptor(std::string_view text)
    {
        m_descriptor = rt::ApplicationDescriptor::parse(text).value();
        start(Device::Renew);
    }
    // Ends the context (and its HTTP client), so test servers need not wait for its idle
    // connections.
    void endContext() { m_context.reset(); }

    bool runUntil(std::function<bool()> const& done) { return m_loop.runUntil(done, 5000); }

    rt::VirtualEventLoop m_loop;
    rt::test::TemporaryFolder m_folder;

private:
    enum class Device { Keep, Renew };

    void start(Device device)
    {
        m_context.reset();
        if (device == Device::Renew)
            m_device
                = std::make_unique<rt::HeadlessDevice>(m_loop, m_profile, m_descriptor, m_folder / "app");
        for (char const* name : { "app", "storage", "documents", "temporary" })
            std::filesystem::create_directories(m_folder / name);
        m_context.emplace(AppContextSetup {
            .loop = m_loop,
            .device = *m_device,
            .stage = m_stage,
            .folders = {
                .application = m_folder / "app",
                .storage = m_folder / "storage",
                .documents = m_folder / "documents",
                .temporaryBase = m_folder / "temporary",
            },
            .storesFolder = storesFolder(),
        });
    }

    rt::DeviceProfile m_profile = rt::DeviceProfile::named("desktop").value();
    rt::ApplicationDescriptor m_descriptor = rt::ApplicationDescriptor::parse(sampleDescriptor).value();
    std::shared_ptr<rt::Stage> m_stage
        = std::make_shared<rt::Stage>(m_loop, rt::Size { 540, 960 }, rt::Size { 540, 960 });
    std::unique_ptr<rt::HeadlessDevice> m_device;
    std::optional<AppContext> m_context;
};

}
