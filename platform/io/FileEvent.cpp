/*
 * Stores the bytes and error of a file event and hands both on in clone.
 */
#include "platform/io/FileEvent.h"

namespace rt {

FileEvent::FileEvent(std::string type, Bytes bytes, FileError error)
    : Event(std::move(type))
    , m_bytes(std::move(bytes))
    , m_error(std::move(error))
{
}

std::shared_ptr<Event> FileEvent::clone() const
{
    return std::make_shared<FileEvent>(type(), m_bytes, m_error);
}

}
