#include "platform/io/AsyncFile.h"

#include "platform/core/EventType.h"
#include "platform/io/Files.h"

namespace rt {

AsyncFile::AsyncFile(EventLoop& loop)
    : m_loop(loop)
{
}

void AsyncFile::read(std::filesystem::path path)
{
    m_pending = m_loop.post([this, path = std::move(path)] { finish(Files::read(path)); });
}

void AsyncFile::write(std::filesystem::path path, Bytes bytes)
{
    m_pending = m_loop.post([this, path = std::move(path), bytes = std::move(bytes)] {
        auto written = Files::write(path, bytes);
        if (written.isOk())
            finish(Bytes {});
        else
            finish(fail(written.error()));
    });
}

void AsyncFile::close() { m_pending.cancel(); }

void AsyncFile::finish(Result<Bytes, FileError> outcome)
{
    m_pending = Subscription();
    // A listener may start another operation or end this object; the strong reference keeps
    // it alive for this dispatch, and a new operation is not ended by what follows.
    auto self = weak_from_this().lock();
    if (!outcome.isOk()) {
        dispatchEvent(FileEvent(EventType::IoError, {}, outcome.error()));
        return;
    }
    dispatchEvent(FileEvent(EventType::Complete, std::move(outcome).value()));
    if (!isBusy())
        dispatchEvent(FileEvent(EventType::Close, {}));
}

}
