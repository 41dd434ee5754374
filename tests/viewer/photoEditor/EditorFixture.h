#pragma once

#include "src/shell/support/ShellArtwork.h"
#include "src/shell/support/ShellRegistrations.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/support/Drawing.h"
#include "src/toolkit/support/ToolkitRegistrations.h"
#include "src/viewer/photoEditor/EditorToolbar.h"
#include "src/viewer/photoEditor/PhotoEdit.h"
#include "src/viewer/photoEditor/PhotoPrevew.h"
#include "src/viewer/support/ViewerRegistrations.h"

#include "tests/support/AppContextFixture.h"

#include "platform/artwork/ArtworkLibrary.h"
#include "platform/core/ClassRegistry.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace app::test {

// A photo of soft gradients with a dark band across its middle, so that every tool's change shows.
inline std::shared_ptr<rt::BitmapData> samplePhoto(int width = 160, int height = 120)
{
    auto photo = rt::BitmapData::create(width, height, { .transparent = false }).value();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t red = 90 + 120 * x / width, green = 150 + 80 * y / height, blue = 200;
            bool band = y > height * 2 / 5 && y < height * 3 / 5;
            photo->setPixel(x, y, band ? 0x5F6368 : red << 16 | green << 8 | blue);
        }
    }
    return photo;
}

// A device profile, the page the editor is set up over there and the scale its screenshots are
// drawn at: the desktop's page at half size, the phone's stage area (its screen at half size).
struct EditorSize {
    std::string profile;
    rt::Rectangle page;
    double shotScale;
    std::string goldenSuffix;
};

inline std::vector<EditorSize> const editorSizes {
    { "desktop", { 0, 0, 768, 1024 }, 0.5, "" },
    { "android", { 0, 0, 540, 1170 }, 1, "-android" },
};

// The editor of the main layout on the stage, set up over a 768 by 1024 page (or the size's)
// without saving to the photo library.
class EditorFixture : public AppContextFixture {
protected:
    static constexpr rt::Rectangle page { 0, 0, 768, 1024 };

    explicit EditorFixture(EditorSize const& size)
        : EditorFixture(size.profile)
    {
        m_shotPage = size.page;
        m_shotScale = size.shotScale;
        PhotoEdit::setUp(m_shotPage, { .autoSaveOnDevice = false });
    }
    // A point of the 768 by 1024 page at the same place of the size's page.
    rt::Point onPage(double x, double y) const
    {
        return { x * m_shotPage.width / page.width, y * m_shotPage.height / page.height };
    }

    explicit EditorFixture(std::string_view profile = "desktop")
    {
        if (profile != "desktop") {
            useProfile(profile);
            stage().input().setSupport(device().profile().inputSupport());
        }
        auto& registry = rt::ClassRegistry::shared();
        if (!registry.has("photoEditor.PhotoEdit")) {
            addToolkitClasses(registry);
            addShellClasses(registry);
            addViewerClasses(registry);
        }
        m_library
            = rt::ArtworkLibrary::load(std::filesystem::path(ZORV_SOURCE_ROOT) / "Data/artwork/main.xml")
                  .value();
        ShellArtwork::use(m_library);
        m_editor = std::dynamic_pointer_cast<PhotoEdit>(m_library->place("PhotoEditor"));
        stage().addChild(m_editor);
        PhotoEdit::setUp(page, { .autoSaveOnDevice = false });
    }

    EditorToolbar& toolbar() { return *m_editor->editorButtons(); }
    void edit(std::shared_ptr<rt::BitmapData> photo, std::string tool = "")
    {
        PhotoEdit::Edit(
            std::move(photo), [this] { ++m_calls; }, std::move(tool));
        m_loop.advanceTicks(1);
    }
    // A tap on a part, at its centre, as the finger gives it.
    void tap(rt::DisplayObject const& part)
    {
        auto bounds = part.localBounds();
        auto at = part.localToGlobal({ bounds.x + bounds.width / 2, bounds.y + bounds.height / 2 });
        stage().input().pointerDown(at);
        stage().input().pointerUp(at);
    }
    void tapNamed(std::string_view name)
    {
        auto part = Obj::getAllChilds(name, m_editor.get()).front();
        ASSERT_TRUE(part) << name;
        tap(*part);
    }
    bool backKey() { return stage().input().keyDown(rt::KeyCode::Back); }
    // The editor as drawn, at the size's scale (half size on the desktop).
    std::shared_ptr<rt::BitmapData> screen()
    {
        m_loop.advanceTicks(30);
        auto shot = rt::BitmapData::create(int(m_shotPage.width * m_shotScale),
            int(m_shotPage.height * m_shotScale), { .transparent = false })
                        .value();
        Drawing::renderer().draw(*shot, *m_editor,
            { .matrix = rt::Matrix(m_shotScale, 0, 0, m_shotScale, 0, 0), .smoothing = true });
        return shot;
    }

    rt::Rectangle m_shotPage = page;
    double m_shotScale = 0.5;
    std::shared_ptr<rt::ArtworkLibrary> m_library;
    std::shared_ptr<PhotoEdit> m_editor;
    int m_calls = 0;
};

}
