#pragma once

#include "platform/backend/sdl/FolderMediaPicker.h"
#include "platform/device/PhotoLibrary.h"

namespace rt {

// The desktop photo library: picks from the desktop photo folder; it takes no pictures in.
class SdlPhotoLibrary final : public PhotoLibrary {
public:
    SdlPhotoLibrary(EventLoop& loop, FolderMediaPicker& picker);

    bool isBrowseSupported() const override { return m_picker.hasFolder(); }
    Subscription browse(MediaKind kind, MediaCallback onDone) override
    {
        return m_picker.pick(kind, std::move(onDone));
    }
    bool isAddSupported() const override { return false; }
    Subscription addImage(
        std::vector<std::uint8_t> encodedPicture, std::function<void(Result<void>)> onDone) override;

private:
    EventLoop& m_loop;
    FolderMediaPicker& m_picker;
};

}
