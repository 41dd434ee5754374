#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Subscription.h"
#include "platform/device/PickedMedia.h"

#include <deque>
#include <string>

namespace rt {

// The queued answers of a scripted camera or photo library. An empty queue answers with a
// cancel, as a user who backs out would.
class MediaScript {
public:
    MediaScript(EventLoop& loop, std::string name);

    void queueFile(std::filesystem::path file);
    void queueBytes(std::vector<std::uint8_t> bytes);
    void queueCancel();
    void queueNoAnswer();

    Subscription answer(MediaKind kind, MediaCallback onDone);
    // Answers with a cancel without using up a queued answer.
    Subscription cancel(MediaCallback onDone);
    int requestCount() const { return m_requests; }

private:
    struct Answer {
        enum class Kind { File, Bytes, Cancel, Never } kind;
        std::filesystem::path file;
        std::vector<std::uint8_t> bytes;
    };

    EventLoop& m_loop;
    std::string m_name;
    std::deque<Answer> m_answers;
    int m_requests { 0 };
};

}
