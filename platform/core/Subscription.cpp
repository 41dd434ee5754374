/*
 * Runs a stored cancel function at most once, on cancel(), destruction or replacement by move
 * assignment.
 */
#include "platform/core/Subscription.h"

#include <utility>

namespace rt {

Subscription::Subscription(std::function<void()> canceller)
    : m_canceller(std::move(canceller))
{
}

// A moved-from std::function has an unspecified content; the exchange empties it so that only the
// new handle cancels.
Subscription::Subscription(Subscription&& other) noexcept
    : m_canceller(std::exchange(other.m_canceller, nullptr))
{
}

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        // Ends the registration held so far before taking over the other one.
        cancel();
        m_canceller = std::exchange(other.m_canceller, nullptr);
    }
    return *this;
}

Subscription::~Subscription() { cancel(); }

void Subscription::cancel()
{
    // Cleared before the call so that a canceller that re-enters cancel() does nothing.
    if (auto canceller = std::exchange(m_canceller, nullptr))
        canceller();
}

}
