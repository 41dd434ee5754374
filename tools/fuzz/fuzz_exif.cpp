/*
 * Traps when an orientation read from the input lies outside 1 to 8; finding none passes.
 */
#include "platform/io/ExifReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto orientation = rt::ExifReader::orientation({ data, size });
    if (orientation && (*orientation < 1 || *orientation > 8))
        __builtin_trap();
    return 0;
}
