#pragma once

#include "src/client/restService/ClientMessageViewModel.h"

#include "platform/core/Event.h"

#include <memory>
#include <string_view>
#include <vector>

namespace app::restService {

// The older client's outcome event: the four outcome types, a code and the service's
// messages, copied when the event is made and when it is copied.
class RestEvent : public rt::Event {
public:
    static constexpr std::string_view SERVER_RESULT = "SERVER_RESULT";
    static constexpr std::string_view SERVER_RESULT_UPDATE = "SERVER_RESULT_UPDATE";
    static constexpr std::string_view SERVER_ERROR = "SERVER_ERROR";
    static constexpr std::string_view CONNECTION_ERROR = "CONNECTION_ERROR";

    using Messages = std::vector<std::shared_ptr<ClientMessageViewModel>>;

    explicit RestEvent(std::string_view type, int errorCode = 0, Messages const& messages = {});

    std::shared_ptr<rt::Event> clone() const override;

    int errorCode = 0;
    Messages messages;
};

}
