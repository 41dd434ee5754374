#pragma once

#include <string>
#include <string_view>

namespace app {

// Normalises a mobile number typed into a dialog's phone field.
class PhoneNumberEditor {
public:
    // The number in international form beginning "00" (an Iranian mobile number
    // as "0098" and its ten digits), or the text "false" when the number is not
    // accepted.
    static std::string clearPhoneNumber(std::string_view text);
};

} // namespace app
