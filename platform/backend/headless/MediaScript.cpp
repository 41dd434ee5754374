/*
 * Keeps a first-in, first-out queue of prepared answers and uses up one for each call of answer().
 * Results go to the callback through the event loop, so it does not run inside the request.
 */
#include "platform/backend/headless/MediaScript.h"

#include "platform/core/Trace.h"

namespace rt {

MediaScript::MediaScript(EventLoop& loop, std::string name)
    : m_loop(loop)
    , m_name(std::move(name))
{
}

void MediaScript::queueFile(std::filesystem::path file)
{
    m_answers.push_back({ Answer::Kind::File, std::move(file), {} });
}

void MediaScript::queueBytes(std::vector<std::uint8_t> bytes)
{
    m_answers.push_back({ Answer::Kind::Bytes, {}, std::move(bytes) });
}

void MediaScript::queueCancel() { m_answers.push_back({ Answer::Kind::Cancel, {}, {} }); }

void MediaScript::queueNoAnswer() { m_answers.push_back({ Answer::Kind::Never, {}, {} }); }

Subscription MediaScript::answer(MediaKind kind, MediaCallback onDone)
{
    ++m_requests;
    // Stays a cancel when the queue is empty.
    Answer next { Answer::Kind::Cancel, {}, {} };
    if (!m_answers.empty()) {
        next = std::move(m_answers.front());
        m_answers.pop_front();
    }
    std::optional<PickedMedia> media;
    switch (next.kind) {
    case Answer::Kind::Never:
        trace(m_name, "request left unanswered");
        // The callback is dropped uncalled, yet the request has been counted and its queue entry
        // used up.
        return {};
    case Answer::Kind::Cancel:
        trace(m_name, "request cancelled");
        break;
    case Answer::Kind::File:
        trace(m_name, "answers with file", next.file.string());
        // The kind is the one asked for, not one read from the file: a queued picture answers a
        // video request as a video.
        media = PickedMedia { .kind = kind, .file = std::move(next.file), .bytes = {} };
        break;
    case Answer::Kind::Bytes:
        trace(m_name, "answers with", next.bytes.size(), "bytes");
        media = PickedMedia { .kind = kind, .file = std::nullopt, .bytes = std::move(next.bytes) };
        break;
    }
    return m_loop.post([onDone = std::move(onDone), media = std::move(media)] { onDone(media); });
}

}

namespace rt {

Subscription MediaScript::cancel(MediaCallback onDone)
{
    // Neither the queue nor the request count is touched, which lets a device refuse a request
    // without disturbing the script.
    return m_loop.post([onDone = std::move(onDone)] { onDone(std::nullopt); });
}

}
