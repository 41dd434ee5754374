#pragma once

#include "platform/core/Subscription.h"
#include "platform/core/Trace.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

// A list of callbacks that a device object calls when something happens to it. connect()
// returns the subscription that removes the callback; a callback removed during a call is
// skipped and one added during a call waits for the next one.
template <typename... Args> class Signal {
public:
    using Handler = std::function<void(Args const&...)>;

    Signal() = default;
    Signal(Signal const&) = delete;
    Signal& operator=(Signal const&) = delete;

    Subscription connect(Handler handler)
    {
        auto slot = std::make_shared<Slot>(Slot { std::move(handler) });
        m_slots->push_back(slot);
        return Subscription(
            [weakSlots = std::weak_ptr<Slots>(m_slots), weakSlot = std::weak_ptr<Slot>(slot)] {
                auto slots = weakSlots.lock();
                auto slot = weakSlot.lock();
                if (!slots || !slot)
                    return;
                slot->removed = true;
                std::erase(*slots, slot);
            });
    }

    void emit(Args const&... args) const
    {
        auto keepAlive = m_slots;
        auto snapshot = *keepAlive;
        for (auto const& slot : snapshot) {
            if (slot->removed)
                continue;
            try {
                slot->handler(args...);
            } catch (std::exception const& error) {
                trace("Error in device callback:", error.what());
            }
        }
    }

    std::size_t connectionCount() const { return m_slots->size(); }

private:
    struct Slot {
        Handler handler;
        bool removed { false };
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<Slots> m_slots { std::make_shared<Slots>() };
};

}
