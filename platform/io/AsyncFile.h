#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Result.h"
#include "platform/io/FileEvent.h"

#include <filesystem>

namespace rt {

// Whole-file reads and (atomic) writes whose outcomes arrive as events on a later turn of
// the loop. Success sends "complete" then "close"; failure sends "ioError" alone. One
// operation at a time: starting another, close() or the end of the object drops the
// pending one without any event.
class AsyncFile : public EventDispatcher {
public:
    explicit AsyncFile(EventLoop& loop);

    void read(std::filesystem::path path);
    void write(std::filesystem::path path, Bytes bytes);
    void close();
    bool isBusy() const { return m_pending.isActive(); }

private:
    void finish(Result<Bytes, FileError> outcome);

    EventLoop& m_loop;
    Subscription m_pending;
};

}
