/*
 * Works out two frames when an object is taken in, where its opening ends and where its closing
 * starts from, then steps the clip along them one call at a time. Without a movie clip both frames
 * stay 0, and next and prev report that they are over at once.
 */
#include "src/shell/support/HeldClip.h"

#include "src/shell/appManager/PageControllEvent.h"
#include "src/shell/support/ClipStepper.h"

#include "platform/display/MovieClip.h"

namespace app {

rt::MovieClip* HeldClip::clip() const { return dynamic_cast<rt::MovieClip*>(m_object.get()); }

void HeldClip::hold(std::shared_ptr<rt::DisplayObject> object)
{
    m_object = std::move(object);
    m_readyDispatched = false;
    m_middleFrame = m_finishFrame = 0;
    auto* shown = clip();
    if (!shown)
        return;
    auto const& frameLabels = shown->labels();
    // A clip of 20 frames whose first label is at 8 opens to 8; without labels it opens to 20. A
    // single unlabelled frame gives 0, which hadSelfAnim reads as no animation.
    m_middleFrame = !frameLabels.empty() ? frameLabels.front().frame
        : shown->totalFrames() > 1       ? shown->totalFrames()
                                         : 0;
    m_finishFrame = shown->totalFrames();
}

void HeldClip::release()
{
    m_object.reset();
    m_middleFrame = m_finishFrame = 0;
}

bool HeldClip::next()
{
    auto* shown = clip();
    return !shown || ClipStepper::stepToward(*shown, m_middleFrame);
}

bool HeldClip::prev()
{
    auto* shown = clip();
    return !shown || ClipStepper::stepToward(*shown, ClipStepper::closingFrame(m_middleFrame, m_finishFrame));
}

void HeldClip::dispatchReadyOnce()
{
    if (!m_object || m_readyDispatched)
        return;
    m_readyDispatched = true;
    m_object->dispatchEvent(PageControllEvent(PageControllEvent::PAGE_ANIMATION_READY));
}

}
