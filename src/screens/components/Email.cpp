/*
 * Configures TextFieldKind with the email keyboard and the EMAIL check.
 */
#include "src/screens/components/Email.h"

namespace app {

Email::Email()
    : TextFieldKind({
        .keyboard = "email",
        .checkType = ErrorManager::EMAIL,
    })
{
}

}
