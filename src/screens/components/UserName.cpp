/*
 * Builds a text field with the default keyboard and username check.
 */
#include "src/screens/components/UserName.h"

namespace app {

UserName::UserName()
    : TextFieldKind({
        .keyboard = "default",
        .checkType = ErrorManager::USERNAME,
    })
{
}

}
