#pragma once

#include "platform/display/Forward.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// Where one timeline child stands on one frame, in its parent's space.
struct Placement {
    int instance { 0 };
    double x { 0 };
    double y { 0 };
    double scaleX { 1 };
    double scaleY { 1 };
    double rotation { 0 };
    double alpha { 1 };
    bool visible { true };

    bool operator==(Placement const&) const = default;
};

struct FrameLabel {
    std::string name;
    int frame { 1 };
};

// The frames of a clip as drawn: which children stand on each frame and where, its frame
// labels and the named actions of each frame. Frames are numbered from 1. Children are
// instances made by `create` when a frame first shows them; an instance keeps living while
// consecutive frames place it and is removed on the first frame that does not.
class Timeline {
public:
    struct Instance {
        std::string name;
        int depth { 0 };
        std::function<std::shared_ptr<DisplayObject>()> create;
    };
    struct Frame {
        std::vector<Placement> placements;
        std::vector<std::string> actions;
    };

    int addInstance(Instance instance);
    // Grows the timeline to `frame` frames when it is shorter.
    void ensureFrames(int frame);
    void place(int frame, Placement placement);
    void addAction(int frame, std::string action);
    // Labels are kept in frame order; a label name already used is ignored.
    void addLabel(std::string name, int frame);

    int totalFrames() const { return static_cast<int>(m_frames.size()); }
    Frame const& frame(int number) const;
    Instance const& instance(int index) const { return m_instances.at(static_cast<std::size_t>(index)); }
    std::vector<FrameLabel> const& labels() const { return m_labels; }
    std::optional<int> frameOfLabel(std::string const& name) const;

private:
    std::vector<Instance> m_instances;
    std::vector<Frame> m_frames;
    std::vector<FrameLabel> m_labels;
};

}
