/*
 * Traces each capture request, then has the media script answer it, or cancels it when no camera
 * is supported.
 */
#include "platform/backend/headless/HeadlessCamera.h"

#include "platform/core/Trace.h"

namespace rt {

HeadlessCamera::HeadlessCamera(EventLoop& loop)
    : m_script(loop, "Camera")
{
}

Subscription HeadlessCamera::capture(MediaKind kind, MediaCallback onDone)
{
    trace("Camera capture", kind == MediaKind::Image ? "image" : "video");
    if (!m_supported) {
        trace("Camera capture refused: no camera");
        // A refusal uses up no queued answer and is not counted as a request.
        return m_script.cancel(std::move(onDone));
    }
    return m_script.answer(kind, std::move(onDone));
}

}
