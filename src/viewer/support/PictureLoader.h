#pragma once

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/BitmapData.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

// The panes' image loader: a local file (file URL or path) or a web address decoded as a
// picture only; nothing in the file is run, and anything that is no JPEG or PNG the bitmap can
// hold fails (null). The work is spread over frames, so that the frame that draws the ask (the
// viewer's opening) stays light: the file is read and decoded in the second frame after the ask
// (the first one draws the opening, whether the ask came inside a frame or between two), and
// the picture is handed over in the frame after its decoding, where it is drawn for the first
// time. Dropping the loader or abort() means no answer.
class PictureLoader {
public:
    using Loaded = std::function<void(std::shared_ptr<rt::BitmapData>)>;

    void load(std::string const& target, Loaded onLoaded);
    void abort();
    bool isLoading() const { return m_loading; }

private:
    void start(std::string const& target);
    void decode(std::vector<std::uint8_t> bytes);
    void finish(std::shared_ptr<rt::BitmapData> picture);
    // Runs the step once, in the first frame numbered above the current one plus `skipped`.
    void inLaterFrame(std::uint64_t skipped, std::function<void()> step);

    Loaded m_onLoaded;
    bool m_loading = false;
    rt::Subscription m_frameTurn;
    rt::SubscriptionBag m_work;
};

}
