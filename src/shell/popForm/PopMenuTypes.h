#pragma once

namespace app {

// The icon type of a dialog: the dialog shows `frame` on its icon clip; `type` and `soundID`
// are carried along.
struct PopMenuTypes {
    explicit PopMenuTypes(unsigned value)
        : type(value)
        , frame(value)
        , soundID(value)
    {
    }

    // A new record on every call.
    static PopMenuTypes DEFAULT() { return PopMenuTypes(1); }
    static PopMenuTypes CAUTION() { return PopMenuTypes(2); }

    unsigned type;
    unsigned frame;
    unsigned soundID;
};

}
