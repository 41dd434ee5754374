#pragma once

#include <cstdint>
#include <span>

namespace listing {

// A small deterministic generator (SplitMix64), so that every seed gives the same data on
// every machine and compiler.
class SeedRandom {
public:
    explicit SeedRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // A whole number from low to high, both included.
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<std::int64_t>(next() % span);
    }

    double real(double low, double high)
    {
        return low + (high - low) * (static_cast<double>(next() >> 11) / 9007199254740992.0);
    }

    bool chance(double probability) { return real(0, 1) < probability; }

    template <typename T> T const& pick(std::span<T const> items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::uint64_t m_state;
};

}
