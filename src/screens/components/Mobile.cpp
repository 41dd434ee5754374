/*
 * Builds a text field with a number keyboard and phone-number check.
 */
#include "src/screens/components/Mobile.h"

namespace app {

Mobile::Mobile()
    : TextFieldKind({
        .keyboard = "number",
        .checkType = ErrorManager::MOBILE,
    })
{
}

}
