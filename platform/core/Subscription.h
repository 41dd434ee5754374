#pragma once

#include <functional>

namespace rt {

// Handle of a registration (listener, timer, task, request). Destroying it or calling
// cancel() undoes the registration; it can be moved but not copied.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> canceller);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(Subscription const&) = delete;
    Subscription& operator=(Subscription const&) = delete;
    ~Subscription();

    void cancel();
    bool isActive() const { return static_cast<bool>(m_canceller); }

private:
    std::function<void()> m_canceller;
};

}
