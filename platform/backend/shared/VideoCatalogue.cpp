/*
 * Looks up a video by its exact URL; an unknown one gives null.
 */
#include "platform/backend/shared/VideoCatalogue.h"

namespace rt {

VideoCatalogue::Entry const* VideoCatalogue::find(std::string const& url) const
{
    auto found = m_entries.find(url);
    return found == m_entries.end() ? nullptr : &found->second;
}

}
