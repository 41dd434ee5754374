/*
 * Forwards type and options to rt::Event, and clones as CPUEvents so that a copy keeps its class.
 */
#include "src/toolkit/utils/CPUEvents.h"

namespace app {

CPUEvents::CPUEvents(std::string type, rt::EventOptions options)
    : rt::Event(std::move(type), options)
{
}

std::shared_ptr<rt::Event> CPUEvents::clone() const
{
    return std::make_shared<CPUEvents>(
        type(), rt::EventOptions { .bubbles = bubbles(), .cancelable = cancelable() });
}

}
