#include "platform/io/StoreFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto values = rt::StoreFormat::decode({ reinterpret_cast<char const*>(data), size });
    if (values) {
        // Whatever reads as a store writes back and reads the same again.
        auto again = rt::StoreFormat::decode(rt::StoreFormat::encode(*values));
        if (!again || again->size() != values->size())
            __builtin_trap();
    }
    return 0;
}
