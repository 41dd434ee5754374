/*
 * Turns a request path into file bytes by way of registered makers, keeping results in a cache
 * keyed by the full path. One mutex guards the makers and the cache, but is released while a maker
 * runs.
 */
#include "tools/listing-service/MediaLibrary.h"

namespace listing {

void MediaLibrary::add(std::string prefix, std::string contentType, Maker make)
{
    std::lock_guard lock(m_mutex);
    m_kinds[std::move(prefix)] = Kind { std::move(contentType), std::move(make) };
}

std::optional<Media> MediaLibrary::find(std::string_view path)
{
    if (!path.starts_with(root))
        return std::nullopt;
    auto relative = path.substr(root.size());
    Kind kind;
    std::string_view rest;
    {
        std::lock_guard lock(m_mutex);
        if (auto cached = m_cache.find(path); cached != m_cache.end())
            return cached->second;
        // The map is sorted, so if one prefix begins another, the shorter one wins.
        auto found = std::find_if(m_kinds.begin(), m_kinds.end(),
            [relative](auto const& entry) { return relative.starts_with(entry.first); });
        if (found == m_kinds.end())
            return std::nullopt;
        // Copied, because the entry may be replaced once the lock is gone.
        kind = found->second;
        rest = relative.substr(found->first.size());
    }
    // Made outside the lock: drawing a picture takes a few milliseconds.
    auto bytes = kind.make(rest);
    if (!bytes || bytes->empty())
        return std::nullopt;
    Media media { std::make_shared<std::vector<std::uint8_t> const>(std::move(*bytes)), kind.contentType };
    std::lock_guard lock(m_mutex);
    // Two threads may have made the same path; only the first is stored and counted.
    if (m_cache.emplace(std::string(path), media).second) {
        m_cacheOrder.emplace_back(path);
        m_cachedBytes += media.bytes->size();
        // Drops the oldest made file first; a cache hit does not renew its place.
        while (m_cachedBytes > cacheBytes && !m_cacheOrder.empty()) {
            auto oldest = m_cache.find(m_cacheOrder.front());
            m_cachedBytes -= oldest->second.bytes->size();
            m_cache.erase(oldest);
            m_cacheOrder.pop_front();
        }
    }
    return media;
}

}
