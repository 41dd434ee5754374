#pragma once

#include "src/screens/support/TextFieldKind.h"

namespace app {

// A text field for a phone number: 11 to 15 characters that read as a number.
class Mobile : public TextFieldKind {
public:
    Mobile();

    // Empties the field and writes the empty text.
    void reset() { resetBox(); }
};

}
