#pragma once

#include <AppRuntime.h>

#include <platform/core/VirtualEventLoop.h>
#include <platform/io/FileRoots.h>
#include <platform/io/LocalStores.h>

#include <tests/support/TemporaryFolder.h>

#include <gtest/gtest.h>

#include <memory>

namespace app::test {

// Installs the app's runtime services over a fresh temporary folder; restart() opens the
// same folders again as a new run of the app would.
class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture() { install(); }
    ~RuntimeFixture() override { AppRuntime::install({}); }

    void restart() { install(); }

    std::filesystem::path storesFolder() const { return m_folder / "stores"; }
    std::filesystem::path folder(rt::FileRoot root) const { return m_roots->folder(root); }

    rt::VirtualEventLoop m_loop;
    rt::test::TemporaryFolder m_folder;
    std::shared_ptr<rt::FileRoots> m_roots;
    std::shared_ptr<rt::LocalStores> m_stores;

private:
    void install()
    {
        for (char const* name : { "app", "storage", "documents", "temporary" })
            std::filesystem::create_directories(m_folder / name);
        m_roots = std::make_shared<rt::FileRoots>(rt::FileRootFolders {
            .application = m_folder / "app",
            .storage = m_folder / "storage",
            .documents = m_folder / "documents",
            .temporaryBase = m_folder / "temporary",
        });
        m_stores = std::make_shared<rt::LocalStores>(storesFolder());
        AppRuntime::install({ .loop = &m_loop, .stores = m_stores, .roots = m_roots, .http = AppRuntime::services().http });
    }
};

}
