#pragma once

#include "platform/core/Event.h"
#include "platform/core/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// The download cache's event; it does not bubble.
class URLSaverEvent : public rt::Event {
public:
    static constexpr char const* LOADING = "LOADING";
    static constexpr char const* LOAD_COMPLETE = "LOAD_COMPLETE";
    // Declared for holders to listen to; the cache itself never sends it.
    static constexpr char const* NO_INTERNET = "NO_INTERNET";

    explicit URLSaverEvent(std::string type, double precent = 0,
        std::shared_ptr<rt::Bytes const> loadedBytes = nullptr, std::string offlineTarget = {});

    // The fraction downloaded so far, from 0 to 1.
    double precent = 0;
    // The file's bytes; null when the cache was asked for the local URL only.
    std::shared_ptr<rt::Bytes const> loadedBytes;
    // The local file's URL.
    std::string offlineTarget;

    std::shared_ptr<rt::Event> clone() const override;
};

}
