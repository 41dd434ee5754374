#include "platform/backend/shared/VideoCatalogue.h"

namespace rt {

const VideoCatalogue::Entry* VideoCatalogue::find(const std::string& url) const
{
    auto found = m_entries.find(url);
    return found == m_entries.end() ? nullptr : &found->second;
}

}
