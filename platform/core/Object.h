#pragma once

#include <memory>
#include <string>
#include <typeinfo>

namespace rt {

// Base of every class that can be created by qualified name, held in a Value, or found
// again from a raw pointer (weak_from_this). Instances are owned through std::shared_ptr.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(Object const&) = default;
    Object& operator=(Object const&) = default;
    virtual ~Object() = default;
};

// The readable C++ name of a type, for traces.
std::string typeName(std::type_info const& type);

}
