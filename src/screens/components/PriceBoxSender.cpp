/*
 * Builds a price field with a number keyboard, showing zero as empty.
 */
#include "src/screens/components/PriceBoxSender.h"

namespace app {

PriceBoxSender::PriceBoxSender()
    : TextFieldKind({
        .keyboard = "number",
        .checkType = ErrorManager::PRICE,
        .price = true,
        .zeroShowsEmpty = true,
    })
{
}

}
