/*
 * Carries one picture request at a time from a frame hook through a file read or HTTP request and
 * the decoder to a second frame hook, which calls the caller back. Failures take the same way out,
 * finish with null. m_frameTurn and m_work own the pending steps, whose callbacks capture this, so
 * dropping them ends the request.
 */
#include "src/viewer/support/PictureLoader.h"

#include "src/host/AppContext.h"
#include "src/viewer/support/LocalFiles.h"

#include "platform/core/EventLoop.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/render/PictureDecoder.h"

namespace app {

void PictureLoader::load(std::string const& target, Loaded onLoaded)
{
    // A new request replaces the one in progress, whose callback is then not called.
    abort();
    m_onLoaded = std::move(onLoaded);
    m_loading = true;
    inLaterFrame(1, [this, target] { start(target); });
}

void PictureLoader::abort()
{
    m_frameTurn.cancel();
    m_work.clear();
}

void PictureLoader::inLaterFrame(std::uint64_t skipped, std::function<void()> step)
{
    auto& loop = AppContext::current().loop();
    // Asked in frame 10 with one skipped, last is 11 and the step runs in frame 12; with none
    // skipped it runs in frame 11.
    std::uint64_t const last = loop.frameCount() + skipped;
    m_frameTurn = loop.onFrame(rt::FramePhase::FrameTicks, [this, &loop, last, step = std::move(step)] {
        if (loop.frameCount() <= last)
            return;
        // The loop keeps this hook alive while it runs.
        m_frameTurn.cancel();
        // Runs after the cancel because the step may itself store a new hook in m_frameTurn.
        step();
    });
}

void PictureLoader::start(std::string const& target)
{
    if (target.starts_with("http://") || target.starts_with("https://")) {
        m_work += AppContext::current().http().send({ .url = target },
            { .onProgress = {},
                .onComplete = [this](rt::HttpResponse& response) { decode(std::move(response.body)); },
                .onError = [this](rt::HttpError const&) { finish(nullptr); } });
        return;
    }
    auto path = LocalFiles::pathOf(target);
    if (path) {
        if (auto bytes = rt::Files::read(*path)) {
            decode(std::move(bytes).value());
            return;
        }
    }
    finish(nullptr);
}

void PictureLoader::decode(std::vector<std::uint8_t> bytes)
{
    m_work += rt::PictureDecoder::decode(
        AppContext::current().loop(), std::move(bytes), [this](std::shared_ptr<rt::BitmapData> picture) {
            if (!picture) {
                finish(nullptr);
                return;
            }
            inLaterFrame(0, [this, picture = std::move(picture)] { finish(picture); });
        });
}

void PictureLoader::finish(std::shared_ptr<rt::BitmapData> picture)
{
    m_loading = false;
    // Called through a copy, since the callback may start another load and so replace m_onLoaded
    // while it runs.
    if (auto onLoaded = m_onLoaded)
        onLoaded(std::move(picture));
}

}
