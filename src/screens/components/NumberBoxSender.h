#pragma once

#include "src/screens/support/TextFieldKind.h"

namespace app {

// A number field: writes null for the empty text, else the number the text reads as (NaN for none).
class NumberBoxSender : public TextFieldKind {
public:
    NumberBoxSender();
};

}
