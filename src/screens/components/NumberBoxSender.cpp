/*
 * Builds a number field that writes numbers and shows zero as empty.
 */
#include "src/screens/components/NumberBoxSender.h"

namespace app {

NumberBoxSender::NumberBoxSender()
    : TextFieldKind({
        .keyboard = "number",
        .written = TextKindOptions::Written::Number,
        .zeroShowsEmpty = true,
    })
{
}

}
