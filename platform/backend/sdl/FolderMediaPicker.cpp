/*
 * Serves media requests from a folder that is listed afresh for each request, so files added or
 * removed in between are noticed. candidates() filters and sorts, then pick() chooses by a running
 * count per kind and posts the answer to the loop. Without a folder or a matching file the
 * callback gets an empty optional.
 */
#include "platform/backend/sdl/FolderMediaPicker.h"

#include "platform/core/Trace.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rt {

namespace {

    bool hasExtension(std::filesystem::path const& file, MediaKind kind)
    {
        static const std::array<std::string, 3> images { ".jpg", ".jpeg", ".png" };
        static const std::array<std::string, 4> videos { ".mp4", ".flv", ".mov", ".m4v" };
        auto extension = file.extension().string();
        // Lower case lets "IMG.JPG" match ".jpg". The lambda takes an unsigned char because
        // tolower is undefined for negative values.
        std::ranges::transform(
            extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (kind == MediaKind::Image)
            return std::ranges::find(images, extension) != images.end();
        return std::ranges::find(videos, extension) != videos.end();
    }

}

FolderMediaPicker::FolderMediaPicker(EventLoop& loop, std::optional<std::filesystem::path> folder)
    : m_loop(loop)
    , m_folder(std::move(folder))
{
}

std::vector<std::filesystem::path> FolderMediaPicker::candidates(MediaKind kind) const
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (!m_folder || !std::filesystem::is_directory(*m_folder, error))
        return files;
    for (auto const& entry : std::filesystem::directory_iterator(*m_folder, error)) {
        if (entry.is_regular_file(error) && hasExtension(entry.path(), kind))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the rounds repeatable.
    std::ranges::sort(files);
    return files;
}

Subscription FolderMediaPicker::pick(MediaKind kind, MediaCallback onDone)
{
    auto files = candidates(kind);
    std::optional<PickedMedia> media;
    if (files.empty()) {
        trace("No", kind == MediaKind::Image ? "photo" : "video",
            "to pick: set --photos DIR or ZORV_PHOTO_FOLDER to a folder holding some");
    } else {
        auto& next = m_next[kind];
        // The count only grows and is wrapped by the current list: with 3 files, counts 0, 1, 2, 3
        // pick files 0, 1, 2, 0.
        media = PickedMedia { .kind = kind, .file = files[next % files.size()], .bytes = {} };
        ++next;
        trace("Picked", media->file->string());
    }
    return m_loop.post([onDone = std::move(onDone), media = std::move(media)] { onDone(media); });
}

}
