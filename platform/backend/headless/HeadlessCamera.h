#pragma once

#include "platform/backend/headless/MediaScript.h"
#include "platform/device/Camera.h"

namespace rt {

// A camera that answers from a script: queued files, bytes, cancels or silence.
class HeadlessCamera final : public Camera {
public:
    explicit HeadlessCamera(EventLoop& loop);

    bool isSupported() const override { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }
    Subscription capture(MediaKind kind, MediaCallback onDone) override;

    MediaScript& script() { return m_script; }

private:
    bool m_supported { true };
    MediaScript m_script;
};

}
