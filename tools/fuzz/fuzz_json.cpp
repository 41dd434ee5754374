#include "platform/core/JsonError.h"
#include "platform/core/Value.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<char const*>(data), size);
    try {
        // The hook sees every string, as the app's date reading does.
        auto value
            = rt::Value::fromJson(text, [](std::string const& string) { return rt::Value(string + "!"); });
        (void)rt::Value::fromJson(value.toJson());
    } catch (rt::JsonError const&) {
    }
    return 0;
}
