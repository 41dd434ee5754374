#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

// The outcome of one web-service call, sent on the caller and then on the global bus. Does
// not bubble.
class RestZorvEvent : public rt::Event {
public:
    static constexpr std::string_view SERVER_RESULT = "SERVER_RESULT";
    static constexpr std::string_view SERVER_RESULT_UPDATE = "SERVER_RESULT_UPDATE";
    static constexpr std::string_view SERVER_ERROR = "SERVER_ERROR";
    static constexpr std::string_view CONNECTION_ERROR = "CONNECTION_ERROR";

    explicit RestZorvEvent(std::string_view type, int errorCode = 0);

    std::shared_ptr<rt::Event> clone() const override;

    int errorCode = 0;
};

}
