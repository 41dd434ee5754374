#pragma once

#include "platform/display/DisplayObject.h"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace app {

// What runs when a fade ends: a callback that takes one parameter gets the faded clip, any
// other is called without arguments. Empty by default.
class FadeCallback {
public:
    FadeCallback() = default;
    FadeCallback(std::nullptr_t) { }
    template <typename F>
    requires std::invocable < F&, std::shared_ptr<rt::DisplayObject>
    const& > FadeCallback(F callback)
        : m_withClip(std::move(callback))
    {
    }
    template <typename F>
    requires(std::invocable<F&> && !std::invocable<F&, std::shared_ptr<rt::DisplayObject> const&>)
        FadeCallback(F callback)
        : m_plain(std::move(callback))
    {
    }

    void operator()(std::shared_ptr<rt::DisplayObject> const& clip) const
    {
        if (m_withClip)
            m_withClip(clip);
        else if (m_plain)
            m_plain();
    }

private:
    std::function<void()> m_plain;
    std::function<void(std::shared_ptr<rt::DisplayObject> const&)> m_withClip;
};

}
