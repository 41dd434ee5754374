#pragma once

#include "src/screens/support/TextFieldKind.h"

namespace app {

// A password field: its input is always hidden.
class Password : public TextFieldKind {
public:
    Password();
};

}
