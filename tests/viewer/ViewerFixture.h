#pragma once

#include "src/shell/support/ShellArtwork.h"
#include "src/shell/support/ShellRegistrations.h"
#include "src/toolkit/support/ToolkitRegistrations.h"
#include "src/viewer/darkBox/DarkBox.h"
#include "src/viewer/support/ViewerRegistrations.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/StageInput.h"
#include "platform/io/FileRoots.h"
#include "platform/render/BitmapCodec.h"
#include "platform/render/Renderer.h"

#include "tests/support/AppContextFixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace app::test {

// A device profile and the stage area the viewer is laid out over and drawn at; the phone's
// is its screen at half size, as the shell scales the stage there.
struct ViewerSize {
    std::string profile;
    rt::Size area;
    std::string goldenSuffix;
};

inline std::vector<ViewerSize> const viewerSizes {
    { "desktop", { 540, 960 }, "" },
    { "android", { 540, 1170 }, "-android" },
};

// The media viewer of the main layout on the fixture's stage, laid out over its 540 by 960
// area unless a test picks another size.
class ViewerFixture : public AppContextFixture {
protected:
    ViewerFixture() { makeViewer(); }
    ~ViewerFixture() override { dropViewer(); }

    // A new device of that profile and a new viewer on it.
    void useViewerProfile(std::string_view profile)
    {
        dropViewer();
        useProfile(profile);
        stage().input().setSupport(device().profile().inputSupport());
        makeViewer();
    }
    void useViewerSize(ViewerSize const& size)
    {
        m_area = size.area;
        useViewerProfile(size.profile);
    }

    void makeViewer()
    {
        auto& registry = rt::ClassRegistry::shared();
        if (!registry.has("darkBox.DarkBox")) {
            addToolkitClasses(registry);
            addShellClasses(registry);
            addViewerClasses(registry);
        }
        auto library
            = rt::ArtworkLibrary::load(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/main.xml");
        EXPECT_TRUE(library) << (library ? "" : library.error());
        ShellArtwork::use(library.value());
        m_viewer = library.value()->placeAs<DarkBox>("DarkBox");
        stage().addChild(m_viewer);
        DarkBox::setUp({ 0, 0, m_area.width, m_area.height });
    }
    void dropViewer()
    {
        if (m_viewer && m_viewer->parent())
            m_viewer->parent()->removeChild(*m_viewer);
        m_viewer.reset();
        if (AppContext::exists())
            ShellArtwork::use(nullptr);
    }

    // A picture file in app storage: a frame of the colour with a band across its middle.
    std::string picture(std::string const& name, int width, int height, std::uint32_t colour)
    {
        auto bitmap
            = rt::BitmapData::create(width, height, { .transparent = false, .fillColor = colour }).value();
        bitmap->fillRect({ 0, height * 2 / 5, width, height / 5 }, 0xFFFFFFFF);
        bitmap->fillRect({ width / 2 - 2, 0, 4, height }, 0xFF212121);
        auto file = folder(rt::FileRoot::Storage) / name;
        auto bytes = rt::BitmapCodec::encodePng(*bitmap).value();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return rt::FileRoots::toFileUrl(file);
    }

    std::shared_ptr<ImageFile> item(std::string target, int type, std::string title = "")
    {
        return std::make_shared<ImageFile>(std::move(target), std::move(title), type);
    }

    void settle(int ticks = 30)
    {
        m_loop.runUntilIdle();
        m_loop.advanceTicks(ticks);
        m_loop.runUntilIdle();
    }

    std::shared_ptr<rt::BitmapData> screen()
    {
        rt::Renderer renderer;
        renderer.renderFrame(stage(), int(m_area.width), int(m_area.height), {});
        return renderer.frame();
    }

    // A press and a release on the stage, the given milliseconds apart.
    void swipe(double fromX, double toX, double y, double ms)
    {
        stage().input().pointerDown({ fromX, y });
        m_loop.advance(ms);
        stage().input().pointerMove({ toX, y });
        stage().input().pointerUp({ toX, y });
    }

    void tap(rt::DisplayObject const& object)
    {
        auto centre = object.bounds(&stage()).centre();
        stage().input().pointerDown(centre);
        stage().input().pointerUp(centre);
    }

    rt::Size m_area { 540, 960 };
    std::shared_ptr<DarkBox> m_viewer;
};

}
