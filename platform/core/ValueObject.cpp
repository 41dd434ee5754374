/*
 * Stores keys and values in two parallel vectors, where the same position belongs to the same
 * entry, so insertion order is kept. indexOf() is the lookup the others build on: it scans the
 * keys while the object is small and uses the hash index once there is one. Insertion and removal
 * must leave that index in step with the key positions. References and pointers to values may
 * dangle after the next insertion or removal.
 */
#include "platform/core/ValueObject.h"

#include "platform/core/Value.h"

namespace rt {

namespace {
    constexpr std::size_t notFound = static_cast<std::size_t>(-1);
}

// Defined here, where Value is complete; the header only declares it, and the vector of values
// needs the full type for these.
ValueObject::ValueObject() = default;
ValueObject::ValueObject(ValueObject const&) = default;
ValueObject::ValueObject(ValueObject&&) noexcept = default;
ValueObject& ValueObject::operator=(ValueObject const&) = default;
ValueObject& ValueObject::operator=(ValueObject&&) noexcept = default;
ValueObject::~ValueObject() = default;

namespace {
    std::uint32_t hashOf(std::string_view key)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view> {}(key));
    }
}

std::size_t ValueObject::indexOf(std::string_view key) const
{
    if (!m_index.empty()) {
        std::uint32_t hash = hashOf(key);
        std::size_t mask = m_index.size() - 1;
        // Probing ends at an empty slot, which exists because the index is at most half full. The
        // mask needs a slot count that is a power of two.
        for (std::size_t slot = hash & mask; m_index[slot].position != 0; slot = (slot + 1) & mask) {
            auto const& entry = m_index[slot];
            if (entry.hash == hash && m_keys[entry.position - 1] == key)
                return entry.position - 1;
        }
        return notFound;
    }
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == key)
            return i;
    }
    return notFound;
}

void ValueObject::addToIndex(std::size_t position, std::uint32_t hash)
{
    std::size_t mask = m_index.size() - 1;
    std::size_t slot = hash & mask;
    while (m_index[slot].position != 0)
        slot = (slot + 1) & mask;
    m_index[slot] = { hash, static_cast<std::uint32_t>(position + 1) };
}

// Sized to stay at most half full.
void ValueObject::rebuildIndex()
{
    m_index.clear();
    if (m_keys.size() <= indexedFrom)
        return;
    // 17 keys take 64 slots; the 33rd key needs 66, so the table doubles to 128.
    std::size_t slots = 64;
    while (slots < m_keys.size() * 2)
        slots *= 2;
    m_index.assign(slots, Slot {});
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        addToIndex(i, hashOf(m_keys[i]));
}

bool ValueObject::has(std::string_view key) const { return indexOf(key) != notFound; }

Value const* ValueObject::find(std::string_view key) const
{
    std::size_t index = indexOf(key);
    return index == notFound ? nullptr : &m_values[index];
}

Value* ValueObject::find(std::string_view key)
{
    std::size_t index = indexOf(key);
    return index == notFound ? nullptr : &m_values[index];
}

Value const& ValueObject::get(std::string_view key) const
{
    Value const* value = find(key);
    return value ? *value : Value::undefinedValue();
}

void ValueObject::set(std::string_view key, Value value) { (*this)[key] = std::move(value); }

Value& ValueObject::operator[](std::string_view key)
{
    std::size_t index = indexOf(key);
    if (index != notFound)
        return m_values[index];
    // The key goes in first, since rebuildIndex() reads m_keys; its value follows at the end.
    m_keys.emplace_back(key);
    if (m_keys.size() > indexedFrom && m_keys.size() * 2 > m_index.size())
        rebuildIndex();
    else if (!m_index.empty())
        addToIndex(m_keys.size() - 1, hashOf(key));
    return m_values.emplace_back();
}

bool ValueObject::remove(std::string_view key)
{
    std::size_t index = indexOf(key);
    if (index == notFound)
        return false;
    m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(index));
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(index));
    // Keys behind the removed one moved down by one, so their stored positions are outdated. At 16
    // keys or fewer this drops the index.
    if (!m_index.empty())
        rebuildIndex();
    return true;
}

// index must be below size(); it is not checked.
Value const& ValueObject::valueAt(std::size_t index) const { return m_values[index]; }

Value& ValueObject::valueAt(std::size_t index) { return m_values[index]; }

bool operator==(ValueObject const& a, ValueObject const& b)
{
    // Equal objects have the same keys with equal values; the order does not matter.
    if (a.size() != b.size())
        return false;
    // Keys are unique, so with equal sizes, finding each key of a in b leaves no extra key in b.
    for (std::size_t i = 0; i < a.size(); ++i) {
        Value const* other = b.find(a.m_keys[i]);
        if (!other || !(a.m_values[i] == *other))
            return false;
    }
    return true;
}

}
