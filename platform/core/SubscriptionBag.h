#pragma once

#include "platform/core/Subscription.h"

#include <vector>

namespace rt {

// Keeps subscriptions for an owner and cancels them all when cleared or destroyed.
// Declare it as the owner's last member so it ends first.
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(SubscriptionBag&&) = default;
    SubscriptionBag& operator=(SubscriptionBag&& other) noexcept;
    ~SubscriptionBag();

    void add(Subscription subscription);
    SubscriptionBag& operator+=(Subscription subscription);
    void clear();
    bool isEmpty() const { return m_subscriptions.empty(); }
    std::size_t size() const { return m_subscriptions.size(); }

private:
    std::vector<Subscription> m_subscriptions;
};

}
