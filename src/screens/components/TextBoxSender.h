#pragma once

#include "src/screens/support/TextFieldKind.h"

namespace app {

// A plain text field.
class TextBoxSender : public TextFieldKind {
public:
    TextBoxSender();

    // Empties the field and writes the empty text.
    void reset() { resetBox(); }
};

}
