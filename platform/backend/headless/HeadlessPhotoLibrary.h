/*
 * Browsing and adding are switched separately: picks come from a queue of scripted answers, and
 * accepted pictures collect in a list the test can read.
 */
#pragma once

#include "platform/backend/headless/MediaScript.h"
#include "platform/device/PhotoLibrary.h"

namespace rt {

// A photo library that answers picks from a script and keeps the pictures added to it.
class HeadlessPhotoLibrary final : public PhotoLibrary {
public:
    explicit HeadlessPhotoLibrary(EventLoop& loop);

    bool isBrowseSupported() const override { return m_browseSupported; }
    // Read at the start of each browse(); turning it off does not clear the script's queue.
    void setBrowseSupported(bool supported) { m_browseSupported = supported; }
    Subscription browse(MediaKind kind, MediaCallback onDone) override;

    bool isAddSupported() const override { return m_addSupported; }
    void setAddSupported(bool supported) { m_addSupported = supported; }
    Subscription addImage(
        std::vector<std::uint8_t> encodedPicture, std::function<void(Result<void>)> onDone) override;

    MediaScript& script() { return m_script; }
    // In the order they were added; refused and empty pictures are not among them.
    std::vector<std::vector<std::uint8_t>> const& addedImages() const { return m_added; }

private:
    EventLoop& m_loop;
    bool m_browseSupported { true };
    bool m_addSupported { true };
    MediaScript m_script;
    std::vector<std::vector<std::uint8_t>> m_added;
};

}
