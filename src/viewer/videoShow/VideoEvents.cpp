/*
 * Builds the events as bubbling, so that ancestors of the sender can listen too.
 */
#include "src/viewer/videoShow/VideoEvents.h"

namespace app {

VideoEvents::VideoEvents(std::string type, bool StatusPlay)
    : rt::Event(std::move(type), { .bubbles = true })
    , statusPlay(StatusPlay)
{
}

// Keeps the type and the flag; the constructor sets bubbling again.
std::shared_ptr<rt::Event> VideoEvents::clone() const
{
    return std::make_shared<VideoEvents>(type(), statusPlay);
}

}
