#pragma once

#include "platform/backend/sdl/FolderMediaPicker.h"
#include "platform/device/Camera.h"

namespace rt {

// The desktop camera: "takes" the next photo or video of the desktop photo folder.
class SdlCamera final : public Camera {
public:
    explicit SdlCamera(FolderMediaPicker& picker)
        : m_picker(picker)
    {
    }

    bool isSupported() const override { return m_picker.hasFolder(); }
    Subscription capture(MediaKind kind, MediaCallback onDone) override
    {
        return m_picker.pick(kind, std::move(onDone));
    }

private:
    FolderMediaPicker& m_picker;
};

}
