#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/MovieClip.h"

namespace app {

// A drawn button that opens the page named by its instance name, pushed on the back stack;
// a button whose name holds "instan" (an unnamed one) does nothing.
class NameDispacher : public rt::MovieClip {
public:
    NameDispacher();

private:
    void open();

    rt::Subscription m_tap;
};

}
