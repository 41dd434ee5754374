#pragma once

#include "platform/core/EventLoop.h"
#include "platform/device/PickedMedia.h"

#include <filesystem>
#include <map>

namespace rt {

// Picks photos or videos from a folder for the desktop camera and library: each request
// takes the next file of the kind in name order, round and round. An empty or missing
// folder answers with a cancel.
class FolderMediaPicker {
public:
    FolderMediaPicker(EventLoop& loop, std::optional<std::filesystem::path> folder);

    bool hasFolder() const { return m_folder.has_value(); }
    Subscription pick(MediaKind kind, MediaCallback onDone);
    std::vector<std::filesystem::path> candidates(MediaKind kind) const;

private:
    EventLoop& m_loop;
    std::optional<std::filesystem::path> m_folder;
    std::map<MediaKind, std::size_t> m_next;
};

}
