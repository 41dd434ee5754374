#pragma once

#include "src/screens/support/TextFieldKind.h"

namespace app {

// A text field for a user name.
class UserName : public TextFieldKind {
public:
    UserName();
};

}
