/*
 * Builds and queries the frame list of a clip. Instances have to be registered first, because a
 * placement refers to one by the index addInstance returns and place reads the depth through that
 * index. Frames are numbered from 1 but stored from 0, and they come into being on demand when a
 * placement, action or label names one past the end.
 */
#include "platform/display/Timeline.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

int Timeline::addInstance(Instance instance)
{
    m_instances.push_back(std::move(instance));
    return static_cast<int>(m_instances.size()) - 1;
}

void Timeline::ensureFrames(int frame)
{
    // A lower number changes nothing, so frames already filled are not cut off.
    if (frame > totalFrames())
        m_frames.resize(static_cast<std::size_t>(frame));
}

void Timeline::place(int frame, Placement placement)
{
    if (frame < 1 || placement.instance < 0 || placement.instance >= static_cast<int>(m_instances.size()))
        throw std::out_of_range("timeline placement outside the frames or instances");
    ensureFrames(frame);
    auto& placements = m_frames[static_cast<std::size_t>(frame - 1)].placements;
    int depth = m_instances[static_cast<std::size_t>(placement.instance)].depth;
    // Kept in depth order, so the place after the last of no greater depth is found by halving.
    auto position
        = std::upper_bound(placements.begin(), placements.end(), depth, [&](int d, Placement const& p) {
              return d < m_instances[static_cast<std::size_t>(p.instance)].depth;
          });
    // With depths 1, 3, 3, 5 on the frame, a new depth 3 goes in at index 3, so equal depths keep
    // the order they were placed in.
    placements.insert(position, placement);
}

void Timeline::addAction(int frame, std::string action)
{
    if (frame < 1)
        throw std::out_of_range("frame actions start at frame 1");
    ensureFrames(frame);
    m_frames[static_cast<std::size_t>(frame - 1)].actions.push_back(std::move(action));
}

void Timeline::addLabel(std::string name, int frame)
{
    // A frame below 1 is dropped silently here, while place and addAction throw for it.
    if (frame < 1 || frameOfLabel(name))
        return;
    ensureFrames(frame);
    auto position = std::upper_bound(m_labels.begin(), m_labels.end(), frame,
        [](int f, FrameLabel const& label) { return f < label.frame; });
    m_labels.insert(position, { std::move(name), frame });
}

Timeline::Frame const& Timeline::frame(int number) const
{
    // Number 0 wraps to a huge index, so at() throws for it as it does past the end.
    return m_frames.at(static_cast<std::size_t>(number - 1));
}

std::optional<int> Timeline::frameOfLabel(std::string const& name) const
{
    for (auto const& label : m_labels) {
        if (label.name == name)
            return label.frame;
    }
    return std::nullopt;
}

}
