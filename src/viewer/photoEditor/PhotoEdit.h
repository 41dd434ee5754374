#pragma once

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Value.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/StageInput.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

class EditorToolbar;
class PhotoPrevew;

struct PhotoEditOptions {
    // A save also adds the picture to the device's photo library.
    bool autoSaveOnDevice = true;
};

// A picture to edit: a bitmap, a file, or encoded image bytes.
using PhotoSource = std::variant<std::shared_ptr<rt::BitmapData>, std::filesystem::path, rt::Bytes>;

// The photo editor: one clip of the main layout, hidden until a caller hands it a picture.
// It keeps every state of the picture in a history (undo, redo, commit), shows the current
// one in a preview and ends with save (the caller reads image()) or cancel (image() null).
// Callers use the static operations; the toolbar and the tools use the package ones.
class PhotoEdit : public rt::MovieClip {
public:
    static constexpr int keyPriority = 1000000;

    // Made only through create(), which keeps the one instance for the static operations.
    static std::shared_ptr<PhotoEdit> create();

    static void setUp(rt::Rectangle pageRectangle, PhotoEditOptions options = {});
    static void Edit(PhotoSource image, std::function<void()> onEdited, std::string defaultTool = "");
    // A new copy of the current state; null before the first edit and after a cancel.
    static std::shared_ptr<rt::BitmapData> image();
    // Stamp pictures for the stamp tool; shows the toolbar's stamp button.
    static void addStamps(std::vector<std::filesystem::path> stamps);

    // For the toolbar and the tools.
    static rt::Rectangle mainRectangle();
    static rt::Rectangle PageRectangle();
    static rt::Rectangle imageAreaRectangle();
    static void updateImage(rt::BitmapData const& bitmap);
    static bool undo();
    static bool redo();
    static void save();
    static void close();
    // The current state itself.
    static std::shared_ptr<rt::BitmapData> getImage();
    // The preview's cut of the area (in the editor's space, changed in place to picture pixels).
    static std::shared_ptr<rt::BitmapData> getImage(rt::Rectangle& area);
    static void removePhotoPrevew();
    static void resetPhotoPrevew();
    static void rotate(double degrees);

    // State, readable for tests and benchmarks.
    static std::vector<std::shared_ptr<rt::BitmapData>> const& imageHistory();
    static std::size_t imageIndex();
    static bool isOpen();
    static std::shared_ptr<PhotoEdit> ME();
    static std::shared_ptr<PhotoPrevew> previewPage();
    std::shared_ptr<EditorToolbar> const& editorButtons() const { return m_editorButtons; }

    class Key {
        friend class PhotoEdit;
        Key() = default;
    };
    explicit PhotoEdit(Key);

private:
    static bool canOpen();
    void layOut(rt::Rectangle pageRectangle);
    void start(std::shared_ptr<rt::BitmapData> picture);
    void rebuildPreview();
    void show();
    void hide();
    void backKey(rt::Event& event);
    void end();

    std::shared_ptr<rt::MovieClip> m_back;
    std::shared_ptr<EditorToolbar> m_editorButtons;
    rt::SubscriptionBag m_subscriptions;
};

}
