#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>

namespace rt {
class MovieClip;
}

namespace app {

// The page or menu a holder shows, with its own opening run: a clip opens to its first label
// (or its last frame) and closes to its last frame when that lies past the opening, else to 1.
class HeldClip {
public:
    void hold(std::shared_ptr<rt::DisplayObject> object);
    void release();

    std::shared_ptr<rt::DisplayObject> const& object() const { return m_object; }
    bool hadSelfAnim() const { return m_middleFrame != 0; }
    int middleFrame() const { return m_middleFrame; }
    int finishFrame() const { return m_finishFrame; }
    // One frame of the opening (next) or closing (prev); true when it is over.
    bool next();
    bool prev();
    // "PAGE_ANIMATION_READY" on the object, once for each object held.
    void dispatchReadyOnce();

private:
    rt::MovieClip* clip() const;

    std::shared_ptr<rt::DisplayObject> m_object;
    int m_middleFrame = 0;
    int m_finishFrame = 0;
    bool m_readyDispatched = false;
};

}
