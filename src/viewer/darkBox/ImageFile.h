#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/SubscriptionBag.h"
#include "platform/core/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

class URLSaver;

// One item of the media viewer; it downloads itself into the download cache before it is
// shown and reports "LOADING", "NO_INTERNET" and "LOAD_COMPLETE" (URLSaverEvent, not bubbling).
class ImageFile : public rt::EventDispatcher {
public:
    static constexpr int TYPE_FLAT = 1;
    static constexpr int TYPE_PANORAMA = 2;
    static constexpr int TYPE_SPHERE = 3;
    static constexpr int TYPE_VIDEO = 4;
    static constexpr int TYPE_PDF = 5;
    static constexpr int TYPE_BINARY = 6;

    explicit ImageFile(
        std::string Target = "", std::string Title = "", int Type = 0, bool StoreOffline = true);
    ~ImageFile() override;

    void download(double timeOut = 0);
    void cansel();
    void deleteFile();
    std::string fullTitle() const;

    std::string target;
    std::string title;
    int type = 0;
    bool storeOffline = true;
    std::shared_ptr<rt::Bytes const> targetBytes;
    std::string onlineTarget;
    std::optional<std::string> offlineTarget;

private:
    void startDownload();
    void complete(std::string const& localURL, std::shared_ptr<rt::Bytes const> bytes);

    std::shared_ptr<URLSaver> m_cache;
    rt::Subscription m_delay;
    rt::SubscriptionBag m_cacheListeners;
};

}
