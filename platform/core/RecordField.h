#pragma once

#include "platform/core/Date.h"
#include "platform/core/Number.h"
#include "platform/core/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace rt {

class Record;
class RecordType;

// Text field of a record: null when unset.
using Text = std::optional<std::string>;

enum class FieldKind { Text, Real, Int32, Uint32, Switch, Date, Record, List, Vector, Untyped };

// One entry of a record's field table: its wire name, kind and type-erased access.
// Member types map to kinds: rt::Text, double, std::int32_t, std::uint32_t, bool,
// rt::Date or std::optional<rt::Date>, std::shared_ptr<R>, rt::ValueList or
// std::optional<rt::ValueList>, std::vector<std::shared_ptr<R>> or its optional, rt::Value.
struct RecordField {
    std::string name;
    FieldKind kind;
    bool nullable { false };
    bool readOnly { false };
    // Record type of a nested record or of a vector's elements; null for other kinds.
    RecordType const& (*elementType)() { nullptr };

    // The current content as a Value: null for a null field, an instance for a nested
    // record, a list of instances for a vector.
    std::function<Value(Record const&)> get;
    // Assigns with the conversions of the field's type; false when the field cannot take
    // the value (read-only, or a kind that does not convert: an object for a record field).
    std::function<bool(Record&, Value const&)> set;
    // Record fields: the nested record (nullptr when null). Vector fields: the vector's
    // presence. List fields: the list (nullptr when null).
    std::function<Record*(Record&)> nested;
    std::function<ValueList*(Record&)> list;
    // Vector fields: empties the vector (false when it is null) / appends a new element.
    std::function<bool(Record&)> clearVector;
    std::function<Record*(Record&)> appendElement;
};

namespace detail {

    template <typename T> struct IsOptional : std::false_type {
    };
    template <typename T> struct IsOptional<std::optional<T>> : std::true_type {
        using Inner = T;
    };

    template <typename T> struct IsRecordPointer : std::false_type {
    };
    template <typename T>
    struct IsRecordPointer<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Record, T>> {
        using Element = T;
    };

    template <typename T> struct IsRecordVector : std::false_type {
    };
    template <typename T>
    struct IsRecordVector<std::vector<std::shared_ptr<T>>>
        : std::bool_constant<std::is_base_of_v<Record, T>> {
        using Element = T;
    };

    template <typename T> constexpr FieldKind kindOf()
    {
        if constexpr (std::is_same_v<T, Text>)
            return FieldKind::Text;
        else if constexpr (IsOptional<T>::value)
            return kindOf<typename IsOptional<T>::Inner>();
        else if constexpr (std::is_same_v<T, double>)
            return FieldKind::Real;
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return FieldKind::Int32;
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            return FieldKind::Uint32;
        else if constexpr (std::is_same_v<T, bool>)
            return FieldKind::Switch;
        else if constexpr (std::is_same_v<T, Date>)
            return FieldKind::Date;
        else if constexpr (IsRecordPointer<T>::value)
            return FieldKind::Record;
        else if constexpr (std::is_same_v<T, ValueList>)
            return FieldKind::List;
        else if constexpr (IsRecordVector<T>::value)
            return FieldKind::Vector;
        else {
            static_assert(std::is_same_v<T, Value>, "this member type cannot be a record field");
            return FieldKind::Untyped;
        }
    }

    template <typename T> Value toFieldValue(T const& content)
    {
        if constexpr (std::is_same_v<T, Text>)
            return content ? Value(*content) : Value::null();
        else if constexpr (IsOptional<T>::value)
            return content ? toFieldValue(*content) : Value::null();
        else if constexpr (IsRecordVector<T>::value) {
            ValueList items;
            items.reserve(content.size());
            for (auto const& element : content)
                items.emplace_back(element);
            return Value(std::move(items));
        } else
            return Value(content);
    }

    // Assignment with the field type's conversions; false when the value cannot be taken.
    template <typename T> bool assignField(T& field, Value const& value)
    {
        if constexpr (std::is_same_v<T, Text>) {
            if (value.isNullish())
                field.reset();
            else
                field = value.toText();
            return true;
        } else if constexpr (std::is_same_v<T, double>) {
            field = value.toNumber();
            return true;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            field = toInt32(value.toNumber());
            return true;
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            field = toUint32(value.toNumber());
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            field = value.toBoolean();
            return true;
        } else if constexpr (std::is_same_v<T, Value>) {
            field = value;
            return true;
        } else if constexpr (IsOptional<T>::value) {
            if (value.isNull()) {
                field.reset();
                return true;
            }
            typename IsOptional<T>::Inner inner {};
            if (!assignField(inner, value))
                return false;
            field = std::move(inner);
            return true;
        } else if constexpr (std::is_same_v<T, Date>) {
            if (!value.isDate())
                return false;
            field = value.asDate();
            return true;
        } else if constexpr (IsRecordPointer<T>::value) {
            using Element = typename IsRecordPointer<T>::Element;
            if (value.isNull()) {
                field.reset();
                return true;
            }
            auto record = value.instanceAs<Element>();
            if (!record)
                return false;
            field = std::move(record);
            return true;
        } else if constexpr (std::is_same_v<T, ValueList>) {
            if (!value.isList())
                return false;
            field = value.asList();
            return true;
        } else if constexpr (IsRecordVector<T>::value) {
            using Element = typename IsRecordVector<T>::Element;
            if (!value.isList())
                return false;
            T elements;
            for (Value const& item : value.asList()) {
                auto record = item.instanceAs<Element>();
                if (!record && !item.isNull())
                    return false;
                elements.push_back(std::move(record));
            }
            field = std::move(elements);
            return true;
        }
    }

    template <typename T> constexpr bool isNullable()
    {
        return IsOptional<T>::value || IsRecordPointer<T>::value || std::is_same_v<T, Value>;
    }

    template <typename T> struct Unwrap : std::type_identity<T> {
    };
    template <typename T> struct Unwrap<std::optional<T>> : std::type_identity<T> {
    };

    // The member type without its std::optional wrapper (Text stays a text).
    template <typename T>
    using Unwrapped = std::conditional_t<std::is_same_v<T, Text>, T, typename Unwrap<T>::type>;

}

template <typename R> RecordType const& recordTypeOf();

// A field of the record R stored in `member`; `name` is its wire key.
template <typename R, typename M> RecordField field(std::string name, M R::*member)
{
    using Plain = detail::Unwrapped<M>;
    RecordField entry;
    entry.name = std::move(name);
    entry.kind = detail::kindOf<M>();
    entry.nullable = detail::isNullable<M>();
    entry.get = [member](Record const& record) {
        return detail::toFieldValue(static_cast<R const&>(record).*member);
    };
    entry.set = [member](Record& record, Value const& value) {
        return detail::assignField(static_cast<R&>(record).*member, value);
    };
    if constexpr (detail::IsRecordPointer<Plain>::value) {
        using Element = typename detail::IsRecordPointer<Plain>::Element;
        entry.elementType = &recordTypeOf<Element>;
        entry.nested
            = [member](Record& record) -> Record* { return (static_cast<R&>(record).*member).get(); };
    }
    if constexpr (std::is_same_v<Plain, ValueList>) {
        entry.list = [member](Record& record) -> ValueList* {
            auto& content = static_cast<R&>(record).*member;
            if constexpr (detail::IsOptional<M>::value)
                return content ? &*content : nullptr;
            else
                return &content;
        };
    }
    if constexpr (detail::IsRecordVector<Plain>::value) {
        using Element = typename detail::IsRecordVector<Plain>::Element;
        entry.elementType = &recordTypeOf<Element>;
        auto vectorOf = [member](Record& record) -> Plain* {
            auto& content = static_cast<R&>(record).*member;
            if constexpr (detail::IsOptional<M>::value)
                return content ? &*content : nullptr;
            else
                return &content;
        };
        entry.clearVector = [vectorOf](Record& record) {
            Plain* elements = vectorOf(record);
            if (elements)
                elements->clear();
            return elements != nullptr;
        };
        entry.appendElement = [vectorOf](Record& record) -> Record* {
            Plain* elements = vectorOf(record);
            if (!elements)
                return nullptr;
            return elements->emplace_back(std::make_shared<Element>()).get();
        };
    }
    return entry;
}

// A read-only property of the record R computed by a const member function.
template <typename R, typename M> RecordField property(std::string name, M (R::*getter)() const)
{
    RecordField entry;
    entry.name = std::move(name);
    entry.kind = detail::kindOf<std::decay_t<M>>();
    entry.nullable = detail::isNullable<std::decay_t<M>>();
    entry.readOnly = true;
    entry.get = [getter](Record const& record) {
        return detail::toFieldValue((static_cast<R const&>(record).*getter)());
    };
    entry.set = [](Record&, Value const&) { return false; };
    return entry;
}

}
