#pragma once

#include "platform/core/Subscription.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/display/BitmapData.h"

#include <functional>
#include <memory>
#include <string>

namespace app {

// The panes' image loader: a local file (file URL or path) or a web address decoded as a
// picture only, on later turns; nothing in the file is run, and anything that is no JPEG or PNG
// the bitmap can hold fails (null). Dropping the loader or abort() means no answer.
class PictureLoader {
public:
    using Loaded = std::function<void(std::shared_ptr<rt::BitmapData>)>;

    void load(std::string const& target, Loaded onLoaded);
    void abort() { m_work.clear(); }
    bool isLoading() const { return m_loading; }

private:
    void decode(std::vector<std::uint8_t> bytes);
    void finish(std::shared_ptr<rt::BitmapData> picture);

    Loaded m_onLoaded;
    bool m_loading = false;
    rt::SubscriptionBag m_work;
};

}
