#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Value;

// A plain object: text keys in insertion order, each with a Value. Setting an existing
// key replaces its value in place; removing a key keeps the order of the others.
class ValueObject {
public:
    ValueObject();
    ValueObject(ValueObject const&);
    ValueObject(ValueObject&&) noexcept;
    ValueObject& operator=(ValueObject const&);
    ValueObject& operator=(ValueObject&&) noexcept;
    ~ValueObject();

    std::size_t size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.empty(); }
    bool has(std::string_view key) const;
    Value const* find(std::string_view key) const;
    Value* find(std::string_view key);
    // The value of the key, or undefined.
    Value const& get(std::string_view key) const;
    void set(std::string_view key, Value value);
    // Inserts undefined for a missing key.
    Value& operator[](std::string_view key);
    bool remove(std::string_view key);

    std::vector<std::string> const& keys() const { return m_keys; }
    std::string const& keyAt(std::size_t index) const { return m_keys[index]; }
    Value const& valueAt(std::size_t index) const;
    Value& valueAt(std::size_t index);

    friend bool operator==(ValueObject const& a, ValueObject const& b);

private:
    // Objects with more keys than this find them through a hash index (open addressing over
    // the key positions), so building or reading an object of many keys stays linear.
    static constexpr std::size_t indexedFrom = 16;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0; // key index + 1; 0 is an empty slot
    };

    std::size_t indexOf(std::string_view key) const;
    void rebuildIndex();
    void addToIndex(std::size_t position, std::uint32_t hash);

    std::vector<std::string> m_keys;
    std::vector<Value> m_values;
    std::vector<Slot> m_index; // empty while the object is small
};

}
