/*
 * Turns a display clip into a row that can be tapped and slid. setUp keeps the link and fills the
 * parts found at construction; a click then runs imSelected, which opens a web address or
 * dispatches an AppEventContent. Two states hold taps back: m_acceptsTaps, off from a scroll lock
 * until just after the mouse release, and isAtHome, which weighs the position against the home and
 * target that setLinkX and slideHorizontal write. Frame listeners ease position and timeline
 * toward those targets until the row leaves the stage.
 */
#include "src/shell/contents/LinkItem.h"

#include "src/host/AppContext.h"
#include "src/shell/appManager/AppEventContent.h"
#include "src/shell/appManager/Image.h"
#include "src/shell/appManager/TextParag.h"
#include "src/shell/appManager/TitleText.h"
#include "src/shell/contents/LinkItemButtons.h"
#include "src/toolkit/Obj.h"
#include "src/toolkit/ScrollKivra.h"

#include "platform/core/EventLoop.h"
#include "platform/core/EventType.h"
#include "platform/core/Trace.h"
#include "platform/device/UrlOpener.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {

LinkItem::LinkItem(LinkItemOptions options)
{
    // 1. The parts: one picture at any depth, or else the first that is a direct child.
    if (options.searchForElements) {
        auto images = Obj::findAllClass<Image>(this);
        myImage = images.size() == 1 ? images.front() : Obj::findThisClass<Image>(this);
        myTitle = Obj::findThisClass<TitleText>(this);
        myParag = Obj::findThisClass<TextParag>(this);
    }
    // 2-3.
    setMouseChildren(options.mouseChildAccept);
    m_subscriptions.add(addEventListener(rt::EventType::Click, [this](rt::Event& event) {
        if (m_acceptsTaps)
            imSelected(dynamic_cast<rt::MouseEvent*>(&event));
    }));
    m_subscriptions.add(addEventListener(
        ScrollKivra::LOCK_SCROLL_TILL_MOUSE_UP, [this](rt::Event&) { stopClickAcceptingAfterScroll(); }));
    m_subscriptions.add(addEventListener(rt::EventType::RemovedFromStage, [this](rt::Event& event) {
        if (event.target() == this)
            unLoadTheAnimation();
    }));
    stop();
}

LinkItem::~LinkItem() = default;

void LinkItem::setSize(double width, double height)
{
    myParentWidth = width;
    myParentHeight = height;
}

void LinkItem::setUp(LinkData const& link)
{
    myLinkData = link;
    setButtonMode(true);
    if (myImage)
        myImage->setUp(link.iconURL);
    if (myTitle)
        myTitle->setUp(link.name);
    else if (myParag)
        myParag->setUp(link.name);
}

bool LinkItem::isAtHome() const
{
    // A row that was never placed has no home to be away from, so it counts as at home and takes
    // taps.
    if (std::isnan(m_X0) || std::isnan(m_Xn))
        return true;
    // Both tests are needed: easing only nears its target, hence the tolerance of 1, while the
    // target is exactly the home after a slide by fraction 0. A row passing its home on the way to
    // an open position is still not at home.
    return std::abs(x() - m_X0) < 1 && m_Xn == m_X0;
}

void LinkItem::imSelected(rt::MouseEvent*)
{
    if (!isAtHome())
        return;
    if (myLinkData.id.starts_with("http")) {
        // A record's address ends here with a trace unless the row class allows it; it is not
        // passed on as a page change either.
        if (myLinkData.dynamicData && !opensRecordAddresses()) {
            rt::trace("LinkItem: a record's address opens nothing here:", myLinkData.id);
            return;
        }
        openOutside(myLinkData.id);
        return;
    }
    AppEventContent event(myLinkData);
    dispatchEvent(event);
}

void LinkItem::openOutside(std::string const& address) const
{
    // The device's opener checks the address against its allow-list and traces a refusal.
    if (auto opened = AppContext::current().urlOpener().open(address); !opened)
        rt::trace("LinkItem: the address was not opened:", address);
}

void LinkItem::stopClickAcceptingAfterScroll()
{
    auto* stage = this->stage();
    // Off the stage there is no mouse release to wait for, so taps stay accepted.
    if (!stage)
        return;
    m_acceptsTaps = false;
    // A timer left from the previous release would otherwise turn taps on again in the middle of
    // this new drag.
    m_acceptAgain.cancel();
    m_waitForRelease = stage->addEventListener(rt::EventType::MouseUp, [this](rt::Event&) {
        m_waitForRelease.cancel();
        startClckAcceptingAfterScroll();
    });
}

void LinkItem::startClckAcceptingAfterScroll()
{
    // After the click of this release has gone by.
    m_acceptAgain = AppContext::current().loop().setTimeout(0, [this] { m_acceptsTaps = true; });
}

void LinkItem::setLinkX(double value)
{
    // NaN marks "not placed yet", so just the first call sets the home; later calls move the row
    // and its target away from it.
    if (std::isnan(m_X0))
        m_X0 = value;
    m_Xn = value;
    setX(value);
}

void LinkItem::setLinkY(double value)
{
    if (std::isnan(m_Y0))
        m_Y0 = value;
    m_Yn = value;
    setY(value);
}

void LinkItem::slideHorizontal(double fraction, double distance, bool ease)
{
    if (m_myButtons)
        m_myButtons->setAnimate(fraction);
    setAnim(fraction);
    // The row must have been placed by setLinkX first, as a NaN home gives a NaN target. With home
    // 10, distance 200 and fraction -0.5 the target is -90.
    m_Xn = m_X0 + std::clamp(fraction, -1.0, 1.0) * distance;
    if (!ease) {
        setX(m_Xn);
        return;
    }
    if (!m_animatorActivated) {
        m_animatorActivated = true;
        m_easing = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { animateSliding(); });
    }
}

void LinkItem::slideVertical(double, double) { throw std::logic_error("Not completed yet"); }

void LinkItem::animateSliding()
{
    // Covers a fifth of the remaining way per frame: from 0 toward 100 the row stands at 20, then
    // 36, then 48.8.
    setX(x() + (m_Xn - x()) / 5);
    if (!std::isnan(m_Yn))
        setY(y() + (m_Yn - y()) / 5);
}

void LinkItem::setAnim(double fraction)
{
    // Maps the size of the fraction to a frame from 1 to totalFrames; with 11 frames, -0.5 gives
    // floor(0.5 * 10) + 1 = 6.
    m_visibleFrame
        = static_cast<unsigned>(std::floor(std::min(1.0, std::abs(fraction)) * (totalFrames() - 1))) + 1;
    if (!m_slideAnimationActivated && totalFrames() > 1) {
        m_slideAnimationActivated = true;
        m_follower = addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { animate(); });
    }
}

void LinkItem::animate()
{
    // The unrounded value is kept between ticks. Were it rounded, a step from 4 toward 5 would
    // give 4.25, fall back to 4 and never arrive.
    m_frameHandler += (m_visibleFrame - m_frameHandler) / 4;
    gotoAndStop(static_cast<int>(std::lround(m_frameHandler)));
}

void LinkItem::unLoadTheAnimation()
{
    // The flags are reset along with the listeners, since slideHorizontal and setAnim add a
    // listener only while its flag is false.
    m_follower.cancel();
    m_slideAnimationActivated = false;
    m_easing.cancel();
    m_animatorActivated = false;
    m_waitForRelease.cancel();
}

}
