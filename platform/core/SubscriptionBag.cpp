#include "platform/core/SubscriptionBag.h"

#include <utility>

namespace rt {

SubscriptionBag& SubscriptionBag::operator=(SubscriptionBag&& other) noexcept
{
    if (this != &other) {
        clear();
        m_subscriptions = std::move(other.m_subscriptions);
    }
    return *this;
}

SubscriptionBag::~SubscriptionBag() { clear(); }

void SubscriptionBag::add(Subscription subscription)
{
    if (subscription.isActive())
        m_subscriptions.push_back(std::move(subscription));
}

SubscriptionBag& SubscriptionBag::operator+=(Subscription subscription)
{
    add(std::move(subscription));
    return *this;
}

void SubscriptionBag::clear()
{
    // A cancellation may add to or clear this bag again; take the list out first and
    // end the newest registrations first.
    while (!m_subscriptions.empty()) {
        auto taken = std::exchange(m_subscriptions, {});
        while (!taken.empty())
            taken.pop_back();
    }
}

}
