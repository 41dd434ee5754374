#pragma once

#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/io/FileError.h"

namespace rt {

// An outcome of an asynchronous file operation: "complete" (with the bytes read), "close"
// or "ioError" (with the error).
class FileEvent : public Event {
public:
    FileEvent(std::string type, Bytes bytes, FileError error = {});

    Bytes const& bytes() const { return m_bytes; }
    FileError const& error() const { return m_error; }
    std::shared_ptr<Event> clone() const override;

private:
    Bytes m_bytes;
    FileError m_error;
};

}
