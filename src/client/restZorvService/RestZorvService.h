#pragma once

#include "src/client/restZorvService/RestZorvEventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

// The listing service's base URL, set once at start-up, and the global bus of outcomes.
class RestZorvService {
public:
    RestZorvService() = delete;

    // Appends "/" when missing. A plain-http URL of a host other than loopback is traced once
    // as a warning.
    static void setUp(std::string_view url);
    // Throws std::logic_error before setUp.
    static std::string const& domain();
    static RestZorvEventDispatcher& eventDispatcher();

    // Whether the base URL may carry a password: https, or plain http to this machine.
    static bool isSafeForSecrets();
    static bool isLoopback(std::string_view url);

    // The store "restZorvFullCash": one text per id, the empty text when none was written. A
    // write reaches the device at once; a failed one is traced. Nothing in the app uses it.
    static constexpr std::string_view fullCashStoreName = "restZorvFullCash";
    static std::string fullCash(std::string_view id);
    static void setFullCash(std::string_view id, std::string_view text);

    // Every fresh and cached answer is also traced (by endpoint name, never with its URL).
    static inline bool debug_show_results = false;
};

}
