#pragma once

#include "platform/core/Value.h"
#include "platform/display/MovieClip.h"

#include <string>

namespace app {

// What the dialog's layout reads from each input field: its tag and its value.
class PopFieldInterface : public rt::MovieClip {
public:
    virtual void update(rt::Value const&) { }
    virtual std::string title() const { return {}; }
    virtual rt::Value data() const { return {}; }
};

}
