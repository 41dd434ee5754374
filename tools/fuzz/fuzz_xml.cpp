/*
 * Parses the input as XML and, on success, queries the result too; refused input is a normal run.
 */
#include "platform/io/XmlReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto parsed = rt::XmlReader::parse({ reinterpret_cast<char const*>(data), size });
    if (parsed.isOk())
        (void)parsed.value().childrenNamed("page");
    return 0;
}
