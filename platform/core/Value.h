#pragma once

#include "platform/core/Date.h"
#include "platform/core/Object.h"
#include "platform/core/ValueObject.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace rt {

class Value;
using ValueList = std::vector<Value>;
using Bytes = std::vector<std::uint8_t>;

// Called for every string value the JSON reader meets (not for keys); what it returns
// takes the string's place (a date, say).
using JsonReadHook = std::function<Value(std::string const&)>;
// Called for every string the JSON writer writes (dates' text forms included, keys not).
using JsonWriteHook = std::function<std::string(std::string const&)>;

// A dynamic value of the script world. Copies are deep, except that an instance (a
// class object such as a record) is shared by reference, as scripts share objects.
class Value {
public:
    enum class Kind { Undefined, Null, Boolean, Number, Text, List, Object, Date, Bytes, Instance };

    Value() = default;
    Value(std::nullptr_t);
    Value(bool boolean);
    template <typename N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, char>) Value(N number)
        : m_data(static_cast<double>(number))
    {
    }
    Value(char) = delete; // would silently become a boolean
    Value(std::string text);
    Value(std::string_view text);
    Value(char const* text);
    Value(ValueList list);
    Value(ValueObject object);
    Value(Date date);
    Value(Bytes bytes);
    Value(std::shared_ptr<Object> instance);
    template <typename T>
    requires(std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>) Value(std::shared_ptr<T> instance)
        : Value(std::static_pointer_cast<Object>(std::move(instance)))
    {
    }

    static Value null() { return Value(nullptr); }
    static Value list(std::initializer_list<Value> items);
    static Value object(std::initializer_list<std::pair<std::string_view, Value>> entries);

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isList() const { return kind() == Kind::List; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isBytes() const { return kind() == Kind::Bytes; }
    bool isInstance() const { return kind() == Kind::Instance; }

    // Exact accessors: the value must be of that kind.
    bool asBoolean() const { return std::get<bool>(m_data); }
    double asNumber() const { return std::get<double>(m_data); }
    std::string const& asText() const { return std::get<std::string>(m_data); }
    ValueList const& asList() const { return std::get<ValueList>(m_data); }
    ValueList& asList() { return std::get<ValueList>(m_data); }
    ValueObject const& asObject() const { return std::get<ValueObject>(m_data); }
    ValueObject& asObject() { return std::get<ValueObject>(m_data); }
    Date const& asDate() const { return std::get<Date>(m_data); }
    Date& asDate() { return std::get<Date>(m_data); }
    Bytes const& asBytes() const { return std::get<Bytes>(m_data); }
    Bytes& asBytes() { return std::get<Bytes>(m_data); }
    std::shared_ptr<Object> const& asInstance() const { return std::get<std::shared_ptr<Object>>(m_data); }
    template <typename T> std::shared_ptr<T> instanceAs() const
    {
        return isInstance() ? std::dynamic_pointer_cast<T>(asInstance()) : nullptr;
    }

    // The script runtime's conversions.
    bool toBoolean() const;
    double toNumber() const;
    std::string toText() const;

    // Member of an object (undefined when missing or not an object) and element of a list
    // (undefined when out of range or not a list).
    Value const& operator[](std::string_view key) const;
    Value const& operator[](std::size_t index) const;
    // The number of list elements or object keys; 0 for anything else.
    std::size_t size() const;

    // Throws JsonError on malformed text or nesting deeper than 512 levels.
    static Value fromJson(std::string_view text, JsonReadHook const& hook = {});
    // The script runtime's JSON.stringify: undefined members are left out, NaN and the
    // infinities become null, dates their text form, records their fields in order.
    // Throws JsonError for nesting deeper than 512 levels (a record that contains itself).
    std::string toJson(JsonWriteHook const& hook = {}) const;

    friend bool operator==(Value const& a, Value const& b);

    static Value const& undefinedValue();

private:
    struct Undefined {
        friend bool operator==(Undefined, Undefined) { return true; }
    };
    std::variant<Undefined, std::nullptr_t, bool, double, std::string, ValueList, ValueObject, Date, Bytes,
        std::shared_ptr<Object>>
        m_data;
};

}
