#pragma once

#include "platform/device/VideoStream.h"

#include <map>
#include <string>

namespace rt {

// The videos a stream without a decoder knows: their length, picture size and byte size.
class VideoCatalogue {
public:
    struct Entry {
        VideoMetadata metadata;
        std::uint64_t bytes { 0 };
    };

    void add(std::string url, Entry entry) { m_entries[std::move(url)] = entry; }
    Entry const* find(std::string const& url) const;

private:
    std::map<std::string, Entry> m_entries;
};

}
