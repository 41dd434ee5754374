#pragma once

#include <string>

namespace app {

// One failed check of the form: its error code and the Persian message shown for it.
struct ErrorItem {
    int id = 0;
    std::string message;

    friend bool operator==(ErrorItem const&, ErrorItem const&) = default;
};

}
