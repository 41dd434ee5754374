#pragma once

#include "platform/core/Value.h"

#include <vector>

namespace app {

// Copies of a list without one of its entries; the input list stays unchanged.
// An index outside the list gives a plain copy.
class DeletIndexArray {
public:
    static rt::ValueList deletIndexArray_fun(rt::ValueList const& list, int index)
    {
        return deletIndexVector_fun(list, index);
    }

    template <typename Entry>
    static std::vector<Entry> deletIndexVector_fun(std::vector<Entry> const& vector, int index)
    {
        std::vector<Entry> copy;
        copy.reserve(vector.size());
        for (size_t at = 0; at < vector.size(); ++at) {
            if (index < 0 || at != static_cast<size_t>(index))
                copy.push_back(vector[at]);
        }
        return copy;
    }
};

} // namespace app
