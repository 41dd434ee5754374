/*
 * Runs the title area on the clip's timeline, where frame 1 is closed and the last frame is open.
 * setUp only records the wanted event; anim, called on each EnterFrame, steps back to frame 1
 * while the wanted and current events differ, swaps the title there, then steps forward again.
 */
#include "src/shell/appManager/TitleManager.h"

#include "src/shell/appManager/AppEventContent.h"
#include "src/toolkit/Obj.h"

#include "platform/core/EventType.h"

#include <stdexcept>

namespace app {

TitleManager::TitleManager()
    : m_myTitle(Obj::findThisClass<TitleText>(this, { .searchOnGrandChilds = true }))
{
    stop();
    if (!m_myTitle)
        throw std::runtime_error("The title area needs a TitleText clip inside it.");
    m_subscriptions.add(addEventListener(rt::EventType::EnterFrame, [this](rt::Event&) { anim(); }));
}

void TitleManager::setUp(std::shared_ptr<AppEvent> event, TitleChange change)
{
    m_currentEvent = toEvent->plainCopy();
    // The mark makes the ids differ: "news" is compared with "news*", so the area closes and
    // reopens for the same page.
    if (change.force)
        m_currentEvent->myID = event->myID + "*";
    toEvent = std::move(event);
}

void TitleManager::anim()
{
    bool pending = toEvent->myType == AppEvent::home || toEvent->myID != m_currentEvent->myID
        || toEvent->myType == AppEvent::refresh;
    if (!pending) {
        if (currentFrame() < totalFrames())
            gotoAndStop(currentFrame() + 1);
        return;
    }
    if (currentFrame() > 1)
        gotoAndStop(currentFrame() - 1);
    // The frame is read again after the step, so moving from 2 to 1 swaps the title in this same
    // call.
    if (currentFrame() != 1)
        return;
    if (!m_myTitle->text().empty())
        m_myTitle->setUp("");
    if (toEvent->myType == AppEvent::home) {
        m_currentEvent = toEvent;
        return;
    }
    // A refresh left in toEvent would stay pending on each frame, so the kept event takes its
    // place.
    if (toEvent->myType == AppEvent::refresh)
        toEvent = m_currentEvent;
    else
        m_currentEvent = toEvent;
    showTitle();
}

void TitleManager::showTitle()
{
    if (auto const* content = dynamic_cast<AppEventContent const*>(m_currentEvent.get()))
        m_myTitle->setUp(content->pageData.title);
    else if (!m_myTitle->text().empty())
        m_myTitle->setUp("");
}

}
