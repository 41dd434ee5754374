#pragma once

#include <stdexcept>

namespace rt {

// Raised by Value::fromJson on malformed JSON text.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}
