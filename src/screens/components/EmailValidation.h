#pragma once

#include "platform/core/Value.h"

#include <string_view>

namespace app {

struct EmailCheckOptions {
    // An empty text or null passes too.
    bool allowEmpty = false;
};

// The e-mail address pattern of the forms: a letter, at least one more character of the local
// part, "@", a domain of at least two characters before its last dot, and two letters at the
// end. Latin letters in either case, digits, "_", "." and "-" only.
class EmailValidation {
public:
    EmailValidation() = delete;

    static bool check(rt::Value const& email, EmailCheckOptions options = {});
    static bool check(std::string_view email, EmailCheckOptions options = {});
};

}
