/*
 * Traces first, so a notice is recorded even when its slot is empty.
 */
#include "src/viewer/videoShow/VideoClient.h"

#include "platform/core/Trace.h"

namespace app {

void VideoClient::pass(char const* name, Slot const& slot, rt::Value const& info)
{
    rt::trace("VideoClient", name, info.toJson());
    if (slot)
        slot(info);
}

}
