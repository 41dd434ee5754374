/*
 * Tracks for each row of a frame the one span already drawn on, and writes the background colour
 * just before that span grows. start() binds the frame and empties the spans, so it comes first.
 * prepareLine() then runs ahead of each draw, and finish() fills what lies outside the spans and
 * lets go of the frame.
 */
#include "platform/render/FrameBackground.h"

#include <algorithm>

namespace rt {

void FrameBackground::start(BitmapData& frame, std::uint32_t argb)
{
    m_frame = &frame;
    m_color = argb;
    m_drawn.assign(static_cast<std::size_t>(frame.height()), {});
}

void FrameBackground::prepare(PixelRect const& box)
{
    for (int y = box.y; y < box.y + box.height; ++y)
        prepareLine(y, box.x, box.x + box.width, 0, 0);
}

void FrameBackground::prepareLine(int y, int from, int to, int coveredFrom, int coveredTo)
{
    if (!m_frame || y < 0 || y >= m_frame->height())
        return;
    from = std::max(from, 0);
    to = std::min(to, m_frame->width());
    if (from >= to)
        return;
    std::uint32_t* line = m_frame->data() + static_cast<std::ptrdiff_t>(y) * m_frame->width();
    Span& drawn = m_drawn[static_cast<std::size_t>(y)];
    // An empty span marks a row nothing has drawn on, so the whole range is new.
    if (drawn.from >= drawn.to) {
        lay(line, from, to, coveredFrom, coveredTo);
        drawn = { from, to };
        return;
    }
    // The hull grows on either side; what lies between stays as earlier drawing left it.
    if (from < drawn.from) {
        lay(line, from, drawn.from, coveredFrom, coveredTo);
        drawn.from = from;
    }
    // The span has no gaps: with 10 to 20 drawn, a request for 30 to 40 also lays 20 to 30.
    if (to > drawn.to) {
        lay(line, drawn.to, to, coveredFrom, coveredTo);
        drawn.to = to;
    }
}

void FrameBackground::finish()
{
    if (!m_frame)
        return;
    // Has to run before m_frame is cleared, since it does nothing without a frame.
    layUndrawn(m_frame->data());
    m_frame->touch();
    m_frame = nullptr;
}

void FrameBackground::layUndrawn(std::uint32_t* pixels) const
{
    if (!m_frame)
        return;
    for (int y = 0; y < m_frame->height(); ++y) {
        Span const& drawn = m_drawn[static_cast<std::size_t>(y)];
        std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y) * m_frame->width();
        if (drawn.from >= drawn.to) {
            lay(line, 0, m_frame->width(), 0, 0);
            continue;
        }
        lay(line, 0, drawn.from, 0, 0);
        lay(line, drawn.to, m_frame->width(), 0, 0);
    }
}

void FrameBackground::lay(std::uint32_t* line, int from, int to, int coveredFrom, int coveredTo) const
{
    auto fill = [&](int begin, int end) {
        if (begin < end)
            BitmapData::fillPixels(line + begin, static_cast<std::size_t>(end - begin), m_color);
    };
    // The two fills below need an overlap: for 10 to 20 with 30 to 40 covered, the first would run
    // on to 30.
    if (coveredFrom >= coveredTo || coveredTo <= from || coveredFrom >= to) {
        fill(from, to);
        return;
    }
    fill(from, std::max(from, coveredFrom));
    fill(std::min(to, coveredTo), to);
}

}
