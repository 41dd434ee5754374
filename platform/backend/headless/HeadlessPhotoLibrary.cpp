/*
 * Picks go through the media script, while an added picture is checked and stored at once and only
 * the outcome is posted to the loop.
 */
#include "platform/backend/headless/HeadlessPhotoLibrary.h"

#include "platform/core/Trace.h"

namespace rt {

HeadlessPhotoLibrary::HeadlessPhotoLibrary(EventLoop& loop)
    : m_loop(loop)
    , m_script(loop, "Photo library")
{
}

Subscription HeadlessPhotoLibrary::browse(MediaKind kind, MediaCallback onDone)
{
    trace("Photo library browse", kind == MediaKind::Image ? "image" : "video");
    if (!m_browseSupported) {
        trace("Photo library browse refused: not supported");
        // A refused pick leaves the queued answers in place for later requests.
        return m_script.cancel(std::move(onDone));
    }
    return m_script.answer(kind, std::move(onDone));
}

Subscription HeadlessPhotoLibrary::addImage(
    std::vector<std::uint8_t> encodedPicture, std::function<void(Result<void>)> onDone)
{
    trace("Photo library add image of", encodedPicture.size(), "bytes");
    // Support is checked before emptiness, so empty bytes on an unsupported library report the
    // missing support. Only the last branch stores the picture, and it leaves the outcome a
    // success.
    Result<void> outcome;
    if (!m_addSupported)
        outcome = fail(std::string("This device's photo library takes no pictures"));
    else if (encodedPicture.empty())
        outcome = fail(std::string("No picture to add: the bytes are empty"));
    else
        m_added.push_back(std::move(encodedPicture));
    return m_loop.post([onDone = std::move(onDone), outcome] { onDone(outcome); });
}

}
