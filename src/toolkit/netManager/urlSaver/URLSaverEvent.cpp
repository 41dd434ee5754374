/*
 * Builds the download cache's event; the bytes are held by shared pointer, so a clone refers to
 * the same buffer and copies none of it.
 */
#include "src/toolkit/netManager/urlSaver/URLSaverEvent.h"

namespace app {

URLSaverEvent::URLSaverEvent(
    std::string type, double precent, std::shared_ptr<rt::Bytes const> loadedBytes, std::string offlineTarget)
    : rt::Event(std::move(type))
    , precent(precent)
    , loadedBytes(std::move(loadedBytes))
    , offlineTarget(std::move(offlineTarget))
{
}

std::shared_ptr<rt::Event> URLSaverEvent::clone() const
{
    return std::make_shared<URLSaverEvent>(type(), precent, loadedBytes, offlineTarget);
}

}
