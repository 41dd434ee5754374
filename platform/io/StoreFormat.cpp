#include "platform/io/StoreFormat.h"

#include "platform/io/Base64.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace rt {

namespace {

    using Json = nlohmann::ordered_json;

    constexpr char tagMark = '\0';
    const std::string s_undefinedTag = std::string(1, tagMark) + "undefined";
    const std::string s_dateTag = std::string(1, tagMark) + "date";
    const std::string s_bytesTag = std::string(1, tagMark) + "bytes";
    const std::string s_numberTag = std::string(1, tagMark) + "number";
    constexpr std::size_t maxDepth = 512;

    Json tagged(std::string const& tag, Json value)
    {
        Json object = Json::object();
        object[tag] = std::move(value);
        return object;
    }

    std::string escapedKey(std::string const& key)
    {
        return !key.empty() && key.front() == tagMark ? tagMark + key : key;
    }

    Json toJson(Value const& value);

    Json objectToJson(ValueObject const& object)
    {
        Json json = Json::object();
        for (std::size_t i = 0; i < object.size(); ++i)
            json[escapedKey(object.keyAt(i))] = toJson(object.valueAt(i));
        return json;
    }

    Json toJson(Value const& value)
    {
        switch (value.kind()) {
        case Value::Kind::Undefined:
            return tagged(s_undefinedTag, true);
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Boolean:
            return value.asBoolean();
        case Value::Kind::Number: {
            double number = value.asNumber();
            if (std::isnan(number))
                return tagged(s_numberTag, "NaN");
            if (std::isinf(number))
                return tagged(s_numberTag, number > 0 ? "Infinity" : "-Infinity");
            return number;
        }
        case Value::Kind::Text:
            return value.asText();
        case Value::Kind::List: {
            Json list = Json::array();
            for (auto const& item : value.asList())
                list.push_back(toJson(item));
            return list;
        }
        case Value::Kind::Object:
            return objectToJson(value.asObject());
        case Value::Kind::Date: {
            double time = value.asDate().time();
            return tagged(s_dateTag, std::isnan(time) ? Json(nullptr) : Json(time));
        }
        case Value::Kind::Bytes:
            return tagged(s_bytesTag, Base64::encode(value.asBytes()));
        case Value::Kind::Instance:
            return toJson(Value::fromJson(value.toJson()));
        }
        return nullptr;
    }

    std::optional<Value> fromJson(Json const& json, std::size_t depth);

    std::optional<Value> fromTagged(std::string const& tag, Json const& payload)
    {
        if (tag == s_undefinedTag)
            return Value();
        if (tag == s_dateTag) {
            if (payload.is_null())
                return Value(Date());
            if (payload.is_number())
                return Value(Date(payload.get<double>()));
            return std::nullopt;
        }
        if (tag == s_bytesTag) {
            if (!payload.is_string())
                return std::nullopt;
            auto bytes = Base64::decode(payload.get<std::string>());
            if (!bytes)
                return std::nullopt;
            return Value(std::move(*bytes));
        }
        if (tag == s_numberTag && payload.is_string()) {
            auto text = payload.get<std::string>();
            if (text == "NaN")
                return Value(std::nan(""));
            if (text == "Infinity" || text == "-Infinity")
                return Value(text.front() == '-' ? -INFINITY : INFINITY);
        }
        return std::nullopt;
    }

    std::optional<Value> fromJson(Json const& json, std::size_t depth)
    {
        if (depth > maxDepth)
            return std::nullopt;
        switch (json.type()) {
        case Json::value_t::null:
            return Value::null();
        case Json::value_t::boolean:
            return Value(json.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return Value(json.get<double>());
        case Json::value_t::string:
            return Value(json.get<std::string>());
        case Json::value_t::array: {
            ValueList list;
            for (auto const& item : json) {
                auto value = fromJson(item, depth + 1);
                if (!value)
                    return std::nullopt;
                list.push_back(std::move(*value));
            }
            return Value(std::move(list));
        }
        case Json::value_t::object: {
            if (json.size() == 1) {
                auto const& key = json.begin().key();
                if (!key.empty() && key.front() == tagMark && (key.size() < 2 || key[1] != tagMark))
                    return fromTagged(key, json.begin().value());
            }
            ValueObject object;
            for (auto const& [key, item] : json.items()) {
                bool isEscaped = !key.empty() && key.front() == tagMark;
                if (isEscaped && (key.size() < 2 || key[1] != tagMark))
                    return std::nullopt;
                auto value = fromJson(item, depth + 1);
                if (!value)
                    return std::nullopt;
                object.set(isEscaped ? key.substr(1) : key, std::move(*value));
            }
            return Value(std::move(object));
        }
        default:
            return std::nullopt;
        }
    }

}

std::string StoreFormat::encode(ValueObject const& values)
{
    // Text that is not valid UTF-8 cannot be JSON; such sequences are written as U+FFFD.
    return objectToJson(values).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ValueObject> StoreFormat::decode(std::string_view text)
{
    Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    auto value = fromJson(json, 0);
    if (!value || !value->isObject())
        return std::nullopt;
    return std::move(value->asObject());
}

}
