#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace rt {

// Mixes values into one 64-bit hash, in order: frame signatures and cache keys.
struct Hasher {
    std::uint64_t value = 1469598103934665603ull;

    void add(std::uint64_t bits) { value ^= bits + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2); }
    void add(double number)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        add(bits);
    }
    void add(std::vector<double> const& numbers)
    {
        for (double number : numbers)
            add(number);
    }
    void add(void const* pointer)
    {
        add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)));
    }
};

}
