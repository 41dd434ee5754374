#include "src/persian/PhoneNumberEditor.h"

#include "src/persian/Unicode.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"

#include <cmath>

namespace app {

namespace {

    const std::string refused = "false";

}

std::string PhoneNumberEditor::clearPhoneNumber(std::string_view text)
{
    // 1.-2. ASCII digits, and at least eleven characters.
    std::string number = Unicode::numCorrection(text);
    if (rt::Utf8::decode(number).size() < 11) {
        rt::trace("The number is to short");
        return refused;
    }
    // 3.-4. An international "+" prefix, and the text must read as a number.
    if (number.starts_with('+'))
        number.replace(0, 1, "00");
    if (std::isnan(rt::toNumber(number))) {
        rt::trace("this is not a number");
        return refused;
    }
    // 5. Already international.
    if (number.starts_with("000"))
        return refused;
    if (number.starts_with("0098"))
        return number.size() < 14 ? refused : number;
    if (number.starts_with("00"))
        return number;
    // 6. A national number "09..." or "0989...".
    if (number[0] == '0') {
        if (number[1] != '9')
            return refused;
        if (number[2] == '8')
            return number[3] == '9' ? "0" + number : refused;
        return "0098" + number.substr(1);
    }
    // 7. Without a leading zero: "9..." or "989...".
    if (number[0] != '9')
        return refused;
    if (number[1] == '8')
        return "00" + number;
    return "0098" + number;
}

} // namespace app
