#pragma once

#include "platform/core/Subscription.h"
#include "platform/display/MovieClip.h"

#include <string>

namespace app {

// The website button of the submission's last step: a tap opens the service's website (the
// setting "website") in the system browser, through the device's URL opener.
class ZorvaneLink : public rt::MovieClip {
public:
    ZorvaneLink();

    // The address the button opens; empty when the settings name none.
    static std::string address();

private:
    rt::Subscription m_tap;
};

}
