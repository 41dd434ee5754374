#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace listing {

// Advisor passwords are kept as a salted BLAKE2b digest, never in the clear.
class AdvisorPasswords {
public:
    static std::vector<std::uint8_t> newSalt();
    static std::vector<std::uint8_t> digest(std::vector<std::uint8_t> const& salt, std::string_view password);
    static bool matches(std::vector<std::uint8_t> const& salt, std::vector<std::uint8_t> const& digest,
        std::string_view password);
};

}
