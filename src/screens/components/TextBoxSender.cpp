/*
 * Builds a text field with the default keyboard and no checkType.
 */
#include "src/screens/components/TextBoxSender.h"

namespace app {

TextBoxSender::TextBoxSender()
    : TextFieldKind({
        .keyboard = "default",
    })
{
}

}
