/*
 * Builds a text field with hidden input and the password check.
 */
#include "src/screens/components/Password.h"

namespace app {

Password::Password()
    : TextFieldKind({
        .keyboard = "default",
        .checkType = ErrorManager::PASSWORD,
        .hidden = true,
    })
{
}

}
