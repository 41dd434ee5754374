#pragma once

#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

#include <memory>

namespace app {

// A clip that shows the app's version number in its first text field.
class VersionTracer : public rt::MovieClip {
public:
    VersionTracer();

    std::shared_ptr<rt::TextField> const& tf() const { return m_tf; }

private:
    std::shared_ptr<rt::TextField> m_tf;
};

}
