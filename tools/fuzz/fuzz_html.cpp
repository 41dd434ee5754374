/*
 * Traps when HTML text changes after being written and parsed again.
 */
#include "tools/fuzz/FuzzReaders.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (rt::fuzz::readHtml({ data, size }) == rt::fuzz::Outcome::Broken)
        __builtin_trap();
    return 0;
}
