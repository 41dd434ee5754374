#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Point.h"
#include "platform/render/FrameBackground.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rt {

// The standing part a display frame draws first: everything drawn before the first subtree
// that changed since the last frame, followed down through containers that draw plainly and
// stand as they were. Once the same part stood in two frames in a row its pixels are kept;
// from then on, while it still stands, a frame starts from them and draws only what follows.
class KeptPrefix {
public:
    // One drawn node's hashes, in drawing order: its own properties (placement, alpha,
    // visibility, mask, own content, child count), and those with its whole subtree.
    struct NodeHash {
        DisplayObject const* object = nullptr;
        std::uint64_t own = 0;
        std::uint64_t subtree = 0;
        // Entries of the subtree, this one included.
        std::size_t size = 1;
    };
    enum class Use {
        // Draw everything.
        Draw,
        // Draw everything and keep the pixels where the prefix ends.
        Keep,
        // Start from the kept pixels and draw only what follows the prefix.
        Reuse,
    };
    using Places = std::unordered_map<DisplayObject const*, Point>;

    // The frame's node hashes: the renderer clears and fills them while hashing the tree.
    std::vector<NodeHash>& hashes() { return m_hashes; }
    // Finds the frame's prefix from its hashes and the last drawn frame's. `frameKey` stands for
    // the view, size and background; `drawsPlainly` tells whether a container draws straight
    // onto the frame (no group, no turn).
    Use plan(std::uint64_t frameKey, std::function<bool(DisplayObject const&)> const& drawsPlainly);
    // Forgets the kept pixels and the frames seen (an exact frame, an invalidated one).
    void drop();
    Use use() const { return m_use; }
    // Draws this frame whole, as when the occluders could not be placed around the prefix.
    void declineThisFrame() { m_use = Use::Draw; }

    // While drawing: the child of `container` where the prefix goes on (or the suffix starts)
    // when it is the next container on the prefix's path; null otherwise.
    DisplayObject const* boundaryIn(DisplayObject const& container) const;
    // Steps down past the boundary of the current container; true when the suffix starts there.
    bool passBoundary();
    // The first object drawn after the prefix, null when the frame has no prefix.
    DisplayObject const* suffixStart() const { return m_path.empty() ? nullptr : m_path.back().boundary; }
    // How many of the frame's occluders lie in the prefix (found before the suffix starts).
    std::optional<std::size_t> occludersInPrefix() const { return m_occludersInPrefix; }
    void setOccludersInPrefix(std::size_t count) { m_occludersInPrefix = count; }

    // Whether the frame is drawing the prefix to keep it.
    bool isKeeping() const { return m_use == Use::Keep && m_level < m_path.size() && m_occludersInPrefix; }
    // Pixels of the prefix left out, as an occluder drawn after it covers them: its kept pixels
    // stand in for it only while occluders still cover them.
    void addHole(PixelRect const&);
    bool holesLieUnder(std::vector<PixelRect> const& occluders) const;
    // Draws this frame whole and keeps the prefix again.
    void forgetKept();

    // Keeps the frame's pixels as the prefix leaves them, with the background laid where
    // nothing drew yet, and where the prefix's solid drawings stood.
    void keep(BitmapData const& frame, FrameBackground const* lazyBackground, Places const& shapePlaces);
    // Puts the kept pixels into a frame of their size.
    void layKept(BitmapData& frame) const;
    Places const& shapePlaces() const { return m_shapePlaces; }
    // Tells the kept pixels apart: caches the prefix uses are marked with it and stay while
    // it stands; 0 while nothing is kept.
    std::uint64_t generation() const { return m_keptSignature ? m_generation : 0; }

private:
    struct Level {
        DisplayObject const* container = nullptr;
        DisplayObject const* boundary = nullptr;
        bool operator==(Level const&) const = default;
    };

    std::size_t pixelCount() const
    {
        return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    }
    // The path and signature of the prefix, from the root down; none when the root changed.
    std::optional<std::uint64_t> findPath(
        std::uint64_t frameKey, std::function<bool(DisplayObject const&)> const& drawsPlainly);

    std::vector<NodeHash> m_hashes;
    std::vector<NodeHash> m_lastHashes;
    std::vector<Level> m_path;
    std::vector<Level> m_lastPath;
    std::size_t m_level = 0;
    std::uint64_t m_lastFrameKey = 0;
    std::optional<std::uint64_t> m_signature;
    std::optional<std::uint64_t> m_keptSignature;
    std::optional<std::uint64_t> m_refusedSignature;
    std::optional<std::size_t> m_occludersInPrefix;
    Use m_use = Use::Draw;
    std::unique_ptr<std::uint32_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    Places m_shapePlaces;
    std::vector<PixelRect> m_holes;
    std::vector<PixelRect> m_keptHoles;
    std::uint64_t m_generation = 0;
};

}
