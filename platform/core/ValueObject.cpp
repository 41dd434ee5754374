#include "platform/core/ValueObject.h"

#include "platform/core/Value.h"

namespace rt {

namespace {
    constexpr std::size_t notFound = static_cast<std::size_t>(-1);
}

ValueObject::ValueObject() = default;
ValueObject::ValueObject(const ValueObject&) = default;
ValueObject::ValueObject(ValueObject&&) noexcept = default;
ValueObject& ValueObject::operator=(const ValueObject&) = default;
ValueObject& ValueObject::operator=(ValueObject&&) noexcept = default;
ValueObject::~ValueObject() = default;

std::size_t ValueObject::indexOf(std::string_view key) const
{
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == key)
            return i;
    }
    return notFound;
}

bool ValueObject::has(std::string_view key) const { return indexOf(key) != notFound; }

const Value* ValueObject::find(std::string_view key) const
{
    std::size_t index = indexOf(key);
    return index == notFound ? nullptr : &m_values[index];
}

Value* ValueObject::find(std::string_view key)
{
    std::size_t index = indexOf(key);
    return index == notFound ? nullptr : &m_values[index];
}

const Value& ValueObject::get(std::string_view key) const
{
    const Value* value = find(key);
    return value ? *value : Value::undefinedValue();
}

void ValueObject::set(std::string_view key, Value value) { (*this)[key] = std::move(value); }

Value& ValueObject::operator[](std::string_view key)
{
    std::size_t index = indexOf(key);
    if (index != notFound)
        return m_values[index];
    m_keys.emplace_back(key);
    return m_values.emplace_back();
}

bool ValueObject::remove(std::string_view key)
{
    std::size_t index = indexOf(key);
    if (index == notFound)
        return false;
    m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(index));
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

const Value& ValueObject::valueAt(std::size_t index) const { return m_values[index]; }

Value& ValueObject::valueAt(std::size_t index) { return m_values[index]; }

bool operator==(const ValueObject& a, const ValueObject& b)
{
    // Equal objects have the same keys with equal values; the order does not matter.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Value* other = b.find(a.m_keys[i]);
        if (!other || !(a.m_values[i] == *other))
            return false;
    }
    return true;
}

}
