#pragma once

#include "src/screens/support/TextFieldKind.h"

namespace app {

// A text field for an e-mail address, checked against the address pattern.
class Email : public TextFieldKind {
public:
    Email();
};

}
