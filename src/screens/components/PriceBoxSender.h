#pragma once

#include "src/screens/support/TextFieldKind.h"

namespace app {

// A price field: shows the digits grouped by three and writes them without commas.
class PriceBoxSender : public TextFieldKind {
public:
    PriceBoxSender();

    // Empties the field and writes the empty text.
    void reset() { resetBox(); }
};

}
