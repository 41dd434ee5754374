#pragma once

#include "src/client/restZorvService/RestZorvServiceCaller.h"

#include <string>
#include <string_view>

namespace app {

// Passwords travel only over https or to this machine.
class SecretTransport {
public:
    SecretTransport() = delete;

    static bool canCarry(std::string const& url);
    // Sends "SERVER_ERROR" with ErrorEnum::InsecureConnection on the caller, then on the bus.
    static void refuse(RestZorvServiceCaller& caller);
};

}
