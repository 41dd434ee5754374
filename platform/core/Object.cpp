/*
 * Demangles a type's ABI name for display, falling back to the raw name.
 */
#include "platform/core/Object.h"

#include <cstdlib>
#include <cxxabi.h>

namespace rt {

std::string typeName(std::type_info const& type)
{
    int status = 0;
    // The demangler allocates with malloc, so free must release the buffer.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}
