/*
 * Builds dynamic values and converts them to booleans, numbers and text by the script's rules.
 * kind() is the position of the stored alternative in the variant, so the Kind list and the
 * variant's types must keep the same order. The conversions switch on it and call the exact
 * accessors only for the matching kind. Lookups that find nothing return a reference to one shared
 * undefined value instead of failing.
 */
#include "platform/core/Value.h"

#include "platform/core/Number.h"

#include <cmath>

namespace rt {

Value::Value(std::nullptr_t)
    : m_data(nullptr)
{
}

Value::Value(bool boolean)
    : m_data(boolean)
{
}

Value::Value(std::string text)
    : m_data(std::move(text))
{
}

Value::Value(std::string_view text)
    : m_data(std::string(text))
{
}

// text must not be null, since std::string cannot be built from a null pointer.
Value::Value(char const* text)
    : m_data(std::string(text))
{
}

Value::Value(ValueList list)
    : m_data(std::move(list))
{
}

Value::Value(ValueObject object)
    : m_data(std::move(object))
{
}

Value::Value(Date date)
    : m_data(date)
{
}

Value::Value(Bytes bytes)
    : m_data(std::move(bytes))
{
}

Value::Value(std::shared_ptr<Object> instance)
{
    // An empty pointer becomes null, so a value built here is an instance only if there is an
    // object.
    if (instance)
        m_data = std::move(instance);
    else
        m_data = nullptr;
}

Value Value::list(std::initializer_list<Value> items) { return Value(ValueList(items)); }

Value Value::object(std::initializer_list<std::pair<std::string_view, Value>> entries)
{
    ValueObject object;
    // A repeated key keeps its first place and takes its last value.
    for (auto const& [key, value] : entries)
        object.set(key, value);
    return Value(std::move(object));
}

Value const& Value::undefinedValue()
{
    static const Value s_undefined;
    return s_undefined;
}

bool Value::toBoolean() const
{
    switch (kind()) {
    case Kind::Undefined:
    case Kind::Null:
        return false;
    case Kind::Boolean:
        return asBoolean();
    case Kind::Number:
        return asNumber() != 0 && !std::isnan(asNumber());
    case Kind::Text:
        return !asText().empty();
    // Empty lists and objects count as true, unlike empty text.
    default:
        return true;
    }
}

double Value::toNumber() const
{
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Boolean:
        return asBoolean() ? 1 : 0;
    case Kind::Number:
        return asNumber();
    case Kind::Text:
        return rt::toNumber(asText());
    case Kind::Date:
        return asDate().time();
    case Kind::List:
        return rt::toNumber(toText());
    default:
        return NaN;
    }
}

std::string Value::toText() const
{
    switch (kind()) {
    case Kind::Undefined:
        return "undefined";
    case Kind::Null:
        return "null";
    case Kind::Boolean:
        return asBoolean() ? "true" : "false";
    case Kind::Number:
        return numberToText(asNumber());
    case Kind::Text:
        return asText();
    case Kind::List: {
        std::string joined;
        ValueList const& items = asList();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                joined += ',';
            // Null and undefined items leave their place empty: a, null, b joins to a,,b. A nested
            // list is joined the same way, without brackets.
            if (!items[i].isNullish())
                joined += items[i].toText();
        }
        return joined;
    }
    case Kind::Date:
        return asDate().toString();
    case Kind::Bytes:
        // The bytes are copied as they are, with no check that they form valid UTF-8.
        return std::string(asBytes().begin(), asBytes().end());
    case Kind::Object:
    case Kind::Instance:
        return "[object Object]";
    }
    return {};
}

Value const& Value::operator[](std::string_view key) const
{
    return isObject() ? asObject().get(key) : undefinedValue();
}

Value const& Value::operator[](std::size_t index) const
{
    if (!isList() || index >= asList().size())
        return undefinedValue();
    return asList()[index];
}

std::size_t Value::size() const
{
    if (isList())
        return asList().size();
    if (isObject())
        return asObject().size();
    return 0;
}

bool operator==(Value const& a, Value const& b)
{
    if (a.kind() != b.kind())
        return false;
    // NaN equals NaN here: two values hold the same data.
    if (a.isNumber())
        return a.asNumber() == b.asNumber() || (std::isnan(a.asNumber()) && std::isnan(b.asNumber()));
    // Instances are compared by pointer, so two separate ones with equal fields differ; lists and
    // objects compare their contents through this operator.
    return a.m_data == b.m_data;
}

}
