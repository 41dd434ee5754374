/*
 * Creates salts and password digests with libsodium. A salt from newSalt has to be kept beside its
 * digest, because matches recomputes the digest from that same salt.
 */
#include "tools/listing-service/AdvisorPasswords.h"

#include <sodium.h>

namespace listing {

namespace {

    constexpr std::size_t saltSize = 16;
    // Changing this makes every digest already kept fail the size check in matches.
    constexpr std::size_t digestSize = 32;

    void initialise()
    {
        // Idempotent and thread-safe; only a broken system fails it, and then nothing is random.
        if (sodium_init() < 0)
            std::abort();
    }

}

std::vector<std::uint8_t> AdvisorPasswords::newSalt()
{
    initialise();
    std::vector<std::uint8_t> salt(saltSize);
    randombytes_buf(salt.data(), salt.size());
    return salt;
}

std::vector<std::uint8_t> AdvisorPasswords::digest(
    std::vector<std::uint8_t> const& salt, std::string_view password)
{
    initialise();
    std::vector<std::uint8_t> result(digestSize);
    // The salt goes in as the hash key, so equal passwords with different salts give different
    // digests.
    crypto_generichash(result.data(), result.size(), reinterpret_cast<unsigned char const*>(password.data()),
        password.size(), salt.data(), salt.size());
    return result;
}

bool AdvisorPasswords::matches(std::vector<std::uint8_t> const& salt,
    std::vector<std::uint8_t> const& expected, std::string_view password)
{
    auto actual = digest(salt, password);
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both;
    // its time does not depend on where they differ.
    return expected.size() == actual.size()
        && sodium_memcmp(actual.data(), expected.data(), actual.size()) == 0;
}

}
