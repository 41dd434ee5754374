#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace listing {

struct Media {
    std::shared_ptr<std::vector<std::uint8_t> const> bytes;
    std::string contentType;
};

// The files served under /media/: each kind of media is one path prefix with a maker that
// turns the rest of the path into bytes (or nothing for an unknown name). Made files are kept
// in a bounded cache. Further kinds (panoramas, videos, documents) are added the same way.
class MediaLibrary {
public:
    using Maker = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view rest)>;
    static constexpr std::string_view root = "/media/";
    static constexpr std::size_t cacheBytes = 96u << 20;

    // prefix is the part after /media/, such as "photo/".
    void add(std::string prefix, std::string contentType, Maker);
    std::optional<Media> find(std::string_view path);

private:
    struct Kind {
        std::string contentType;
        Maker make;
    };

    std::mutex m_mutex;
    std::map<std::string, Kind, std::less<>> m_kinds;
    std::map<std::string, Media, std::less<>> m_cache;
    std::deque<std::string> m_cacheOrder;
    std::size_t m_cachedBytes = 0;
};

}
