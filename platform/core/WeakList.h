#pragma once

#include <memory>
#include <vector>

namespace rt {

// Objects that others own, listed while they live, oldest first. Entries of objects that have
// gone are dropped as new ones arrive.
template <typename T> class WeakList {
public:
    void add(std::shared_ptr<T> const& item)
    {
        std::erase_if(m_items, [](std::weak_ptr<T> const& weak) { return weak.expired(); });
        m_items.push_back(item);
    }

    std::vector<std::shared_ptr<T>> alive() const
    {
        std::vector<std::shared_ptr<T>> living;
        for (auto const& weak : m_items) {
            if (auto item = weak.lock())
                living.push_back(std::move(item));
        }
        return living;
    }

private:
    std::vector<std::weak_ptr<T>> m_items;
};

}
