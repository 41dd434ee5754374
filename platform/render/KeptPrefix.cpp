#include "platform/render/KeptPrefix.h"

#include "platform/render/Hasher.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace rt {

std::optional<std::uint64_t> KeptPrefix::findPath(
    std::uint64_t frameKey, std::function<bool(DisplayObject const&)> const& drawsPlainly)
{
    m_path.clear();
    auto const& now = m_hashes;
    auto const& before = m_lastHashes;
    if (now.empty() || before.empty() || now[0].object != before[0].object || now[0].own != before[0].own
        || !drawsPlainly(*now[0].object))
        return std::nullopt;
    Hasher signature { .value = frameKey };
    signature.add(now[0].object);
    // Down from the root: at each container the children are matched with the last frame's in
    // order; the first that differs ends the prefix, or carries it on when it is a container
    // that stands itself and only its children changed.
    std::size_t container = 0;
    std::size_t lastContainer = 0;
    while (true) {
        signature.add(now[container].own);
        std::size_t child = container + 1;
        std::size_t const end = container + now[container].size;
        std::size_t lastChild = lastContainer + 1;
        std::size_t const lastEnd = lastContainer + before[lastContainer].size;
        while (child < end && lastChild < lastEnd && now[child].object == before[lastChild].object
            && now[child].subtree == before[lastChild].subtree) {
            signature.add(now[child].subtree);
            child += now[child].size;
            lastChild += before[lastChild].size;
        }
        if (child >= end)
            return std::nullopt;
        NodeHash const& boundary = now[child];
        m_path.push_back({ now[container].object, boundary.object });
        signature.add(boundary.object);
        bool const stands = lastChild < lastEnd && before[lastChild].object == boundary.object
            && before[lastChild].own == boundary.own;
        if (!stands || boundary.size == 1 || !drawsPlainly(*boundary.object))
            return signature.value;
        container = child;
        lastContainer = lastChild;
    }
}

KeptPrefix::Use KeptPrefix::plan(
    std::uint64_t frameKey, std::function<bool(DisplayObject const&)> const& drawsPlainly)
{
    bool const unchanged = !m_hashes.empty() && !m_lastHashes.empty()
        && m_hashes[0].object == m_lastHashes[0].object && m_hashes[0].subtree == m_lastHashes[0].subtree;
    // A frame drawn again with nothing changed (pictures left to scale) keeps the last prefix.
    std::optional<std::uint64_t> const signature
        = unchanged && frameKey == m_lastFrameKey ? m_signature : findPath(frameKey, drawsPlainly);
    if (!signature)
        m_path.clear();
    // The prefix found stood since the last frame; it is kept when the last frame's prefix
    // ended on its path too (the same prefix, or one that ended on a container it goes into),
    // as when a dialog comes and then fades in.
    bool const stoodBefore = signature && frameKey == m_lastFrameKey && !m_lastPath.empty()
        && m_lastPath.size() <= m_path.size()
        && std::equal(m_lastPath.begin(), m_lastPath.end(), m_path.begin());
    m_lastFrameKey = frameKey;
    m_lastPath = m_path;
    m_signature = signature;
    m_lastHashes.swap(m_hashes);
    m_hashes.clear();
    m_level = 0;
    m_occludersInPrefix.reset();
    m_holes.clear();
    if (m_keptSignature && m_keptSignature != signature)
        m_keptSignature.reset();
    if (!signature)
        m_use = Use::Draw;
    else if (m_keptSignature)
        m_use = Use::Reuse;
    else if (stoodBefore && signature != m_refusedSignature)
        m_use = Use::Keep;
    else
        m_use = Use::Draw;
    return m_use;
}

void KeptPrefix::drop()
{
    m_lastHashes.clear();
    m_hashes.clear();
    m_path.clear();
    m_lastPath.clear();
    m_signature.reset();
    m_keptSignature.reset();
    m_refusedSignature.reset();
    m_use = Use::Draw;
}

DisplayObject const* KeptPrefix::boundaryIn(DisplayObject const& container) const
{
    if (m_use == Use::Draw || m_level >= m_path.size() || m_path[m_level].container != &container)
        return nullptr;
    return m_path[m_level].boundary;
}

bool KeptPrefix::passBoundary()
{
    ++m_level;
    return m_level == m_path.size();
}

void KeptPrefix::keep(
    BitmapData const& frame, FrameBackground const* lazyBackground, Places const& shapePlaces)
{
    assert(m_use == Use::Keep);
    std::size_t const count
        = static_cast<std::size_t>(frame.width()) * static_cast<std::size_t>(frame.height());
    if (!m_pixels || count != pixelCount())
        m_pixels = std::make_unique_for_overwrite<std::uint32_t[]>(count);
    m_width = frame.width();
    m_height = frame.height();
    std::copy(frame.data(), frame.data() + count, m_pixels.get());
    if (lazyBackground)
        lazyBackground->layUndrawn(m_pixels.get());
    m_shapePlaces = shapePlaces;
    m_keptHoles = m_holes;
    m_keptSignature = m_signature;
    ++m_generation;
}

void KeptPrefix::addHole(PixelRect const& hole)
{
    if (std::ranges::none_of(m_holes, [&hole](PixelRect const& known) { return known.contains(hole); }))
        m_holes.push_back(hole);
}

bool KeptPrefix::holesLieUnder(std::vector<PixelRect> const& occluders) const
{
    return std::ranges::all_of(m_keptHoles, [&occluders](PixelRect const& hole) {
        return std::ranges::any_of(
            occluders, [&hole](PixelRect const& cover) { return cover.contains(hole); });
    });
}

void KeptPrefix::forgetKept()
{
    // What comes after it moves over it: the same prefix is not kept again.
    m_refusedSignature = m_keptSignature;
    m_keptSignature.reset();
    m_use = Use::Draw;
}

void KeptPrefix::layKept(BitmapData& frame) const
{
    assert(frame.width() == m_width && frame.height() == m_height);
    std::copy(m_pixels.get(), m_pixels.get() + pixelCount(), frame.data());
}

}
