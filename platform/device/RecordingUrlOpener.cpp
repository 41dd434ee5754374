/*
 * Traces and stores each URL and reports success without opening anything.
 */
#include "platform/device/RecordingUrlOpener.h"

#include "platform/core/Trace.h"

namespace rt {

Result<void> RecordingUrlOpener::launch(std::string const& url)
{
    trace("URL opened:", url);
    m_opened.push_back(url);
    return {};
}

}
