/*
 * Supplies toolkit tests with an app runtime whose services are members of the fixture. Every
 * change goes through install(), which builds new file roots and stores over the same folders and
 * hands them to AppRuntime. The loop, HTTP client, profile, descriptor and URL opener carry over
 * between installs, so what a test has set or recorded there survives a restart.
 */
#pragma once

#include "src/host/AppRuntime.h"

#include "platform/core/VirtualEventLoop.h"
#include "platform/device/ApplicationDescriptor.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/io/FileRoots.h"
#include "platform/io/HttpClient.h"
#include "platform/io/LocalStores.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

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

// Installs the app's runtime services over a fresh temporary folder: stores, file roots, HTTP
// on the virtual loop, a device profile, the descriptor and a recording URL opener. restart()
// opens the same folders again as a new run of the app would.
class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture() { install(); }
    // Runs before the members are destroyed, so AppRuntime lets go of its pointers to them while
    // they still exist.
    ~RuntimeFixture() override { AppRuntime::install({}); }

    void restart() { install(); }
    void useProfile(std::string_view name)
    {
        m_profile = rt::DeviceProfile::named(name).value();
        install();
    }
    void useDescriptor(std::string_view text)
    {
        m_descriptor = rt::ApplicationDescriptor::parse(text).value();
        install();
    }

    // Drops the HTTP client, so that test servers need not wait for its idle connections.
    void closeConnections()
    {
        // AppRuntime shares ownership of the client, so it has to let go first; resetting the
        // member alone would not destroy it. Installing again afterwards passes on a null client.
        AppRuntime::install({});
        m_http.reset();
    }

    std::filesystem::path storesFolder() const { return m_folder / "stores"; }
    std::filesystem::path folder(rt::FileRoot root) const { return m_roots->folder(root); }
    bool runUntil(std::function<bool()> const& done) { return m_loop.runUntil(done, 5000); }

    // Comes first because the HTTP client is built on it. Members are destroyed in reverse order,
    // so the loop goes last.
    rt::VirtualEventLoop m_loop;
    rt::test::TemporaryFolder m_folder;
    std::shared_ptr<rt::HttpClient> m_http = std::make_shared<rt::HttpClient>(m_loop);
    rt::DeviceProfile m_profile = rt::DeviceProfile::named("desktop").value();
    rt::ApplicationDescriptor m_descriptor = rt::ApplicationDescriptor::parse(sampleDescriptor).value();
    rt::RecordingUrlOpener m_opener;
    std::shared_ptr<rt::FileRoots> m_roots;
    std::shared_ptr<rt::LocalStores> m_stores;

private:
    void install()
    {
        // Existing folders are left as they are, so files written before a restart() are still
        // there after it.
        for (char const* name : { "app", "storage", "documents", "temporary" })
            std::filesystem::create_directories(m_folder / name);
        m_roots = std::make_shared<rt::FileRoots>(rt::FileRootFolders {
            .application = m_folder / "app",
            .storage = m_folder / "storage",
            .documents = m_folder / "documents",
            .temporaryBase = m_folder / "temporary",
        });
        m_stores = std::make_shared<rt::LocalStores>(storesFolder());
        // The loop, profile, descriptor and opener are passed as plain pointers, so the fixture
        // must outlive this installation; stores, roots and client are shared.
        AppRuntime::install({ .loop = &m_loop,
            .stores = m_stores,
            .roots = m_roots,
            .http = m_http,
            .profile = &m_profile,
            .descriptor = &m_descriptor,
            .urlOpener = &m_opener });
    }
};

}
