/*
 * Turns a set of values into JSON text and back, keeping the kinds JSON lacks. Encoding walks the
 * values through toJson and objectToJson, which call each other. Decoding first parses the text
 * into plain values, then untagged walks that tree in place and fromTagged rebuilds the special
 * kinds. The two directions must agree on the tag names and the key escaping, and one malformed
 * tag makes the whole text unreadable.
 */
#include "platform/io/StoreFormat.h"

#include "platform/io/Base64.h"
#include "platform/io/StrictJsonReader.h"

#include "platform/core/JsonError.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace rt {

namespace {

    using Json = nlohmann::ordered_json;

    constexpr char tagMark = '\0';
    // Built from a one-character string because a literal beginning with NUL would be taken as
    // empty.
    const std::string s_undefinedTag = std::string(1, tagMark) + "undefined";
    const std::string s_dateTag = std::string(1, tagMark) + "date";
    const std::string s_bytesTag = std::string(1, tagMark) + "bytes";
    const std::string s_numberTag = std::string(1, tagMark) + "number";

    Json tagged(std::string const& tag, Json value)
    {
        Json object = Json::object();
        object[tag] = std::move(value);
        return object;
    }

    // Keeps plain keys apart from tags: NUL plus "date" is written with two NULs, so a key with
    // exactly one leading NUL can only be a tag.
    std::string escapedKey(std::string const& key)
    {
        return !key.empty() && key.front() == tagMark ? tagMark + key : key;
    }

    Json toJson(Value const& value);

    Json objectToJson(ValueObject const& object)
    {
        // The keys are distinct, so they are appended without the ordered map's linear search.
        Json json = Json::object();
        // The object type of ordered_json derives from this vector; the cast reaches the plain
        // emplace_back, which does not look for the key first.
        auto& members
            = static_cast<std::vector<std::pair<std::string const, Json>>&>(json.get_ref<Json::object_t&>());
        members.reserve(object.size());
        for (std::size_t i = 0; i < object.size(); ++i)
            members.emplace_back(escapedKey(object.keyAt(i)), toJson(object.valueAt(i)));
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
            // dump writes non-finite numbers as null, which would read back as Null, hence the
            // tag.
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
            // A date whose time is NaN gets a null payload, which fromTagged reads as Date().
            return tagged(s_dateTag, std::isnan(time) ? Json(nullptr) : Json(time));
        }
        case Value::Kind::Bytes:
            return tagged(s_bytesTag, Base64::encode(value.asBytes()));
        case Value::Kind::Instance:
            // The instance's own JSON is parsed into class-free values, which then take the same
            // path and get tags and escapes as well.
            return toJson(Value::fromJson(value.toJson()));
        }
        return nullptr;
    }

    std::optional<Value> untagged(Value&& value);

    std::optional<Value> fromTagged(std::string const& tag, Value&& payload)
    {
        // The payload is ignored here; toJson writes true only to fill the place.
        if (tag == s_undefinedTag)
            return Value();
        if (tag == s_dateTag) {
            if (payload.isNull())
                return Value(Date());
            if (payload.isNumber())
                return Value(Date(payload.asNumber()));
            return std::nullopt;
        }
        if (tag == s_bytesTag) {
            if (!payload.isText())
                return std::nullopt;
            auto bytes = Base64::decode(payload.asText());
            if (!bytes)
                return std::nullopt;
            return Value(std::move(*bytes));
        }
        if (tag == s_numberTag && payload.isText()) {
            auto const& text = payload.asText();
            if (text == "NaN")
                return Value(std::nan(""));
            if (text == "Infinity" || text == "-Infinity")
                return Value(text.front() == '-' ? -INFINITY : INFINITY);
        }
        // An unknown tag or an unexpected number payload ends here, and decode then gives nullopt
        // for the whole text.
        return std::nullopt;
    }

    // Plain JSON values back to what they stand for: tagged objects and escaped keys.
    // Value::fromJson caps the nesting, so the recursion is bounded.
    std::optional<Value> untagged(Value&& value)
    {
        if (value.isList()) {
            for (auto& item : value.asList()) {
                auto plain = untagged(std::move(item));
                if (!plain)
                    return std::nullopt;
                item = std::move(*plain);
            }
            return std::move(value);
        }
        if (!value.isObject())
            return std::move(value);
        auto& json = value.asObject();
        if (json.size() == 1) {
            auto const& key = json.keyAt(0);
            // One leading NUL marks a tag, two mark an escaped key. A tag stands alone in its
            // object, so beside other keys it is refused below.
            if (!key.empty() && key.front() == tagMark && (key.size() < 2 || key[1] != tagMark))
                return fromTagged(key, std::move(json.valueAt(0)));
        }
        bool hasEscapedKey = false;
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto const& key = json.keyAt(i);
            bool isEscaped = !key.empty() && key.front() == tagMark;
            if (isEscaped && (key.size() < 2 || key[1] != tagMark))
                return std::nullopt;
            hasEscapedKey = hasEscapedKey || isEscaped;
            auto item = untagged(std::move(json.valueAt(i)));
            if (!item)
                return std::nullopt;
            json.valueAt(i) = std::move(*item);
        }
        // Rebuilding is needed only to shorten keys; an object without escaped keys goes back with
        // its values replaced in place.
        if (!hasEscapedKey)
            return std::move(value);
        ValueObject object;
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto const& key = json.keyAt(i);
            bool isEscaped = !key.empty() && key.front() == tagMark;
            object.set(isEscaped ? std::string_view(key).substr(1) : std::string_view(key),
                std::move(json.valueAt(i)));
        }
        return Value(std::move(object));
    }

}

// -1 gives compact output, and false leaves non-ASCII letters as UTF-8, the form the fast reader
// copies in runs.
std::string StoreFormat::encode(ValueObject const& values)
{
    // Text that is not valid UTF-8 cannot be JSON; such sequences are written as U+FFFD.
    return objectToJson(values).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<ValueObject> StoreFormat::decode(std::string_view text)
{
    // What encode writes takes the fast reader; anything else the general one.
    std::optional<Value> json = StrictJsonReader::read(text);
    if (!json) {
        try {
            json = Value::fromJson(text);
        } catch (JsonError const&) {
            return std::nullopt;
        }
    }
    if (!json->isObject())
        return std::nullopt;
    auto value = untagged(std::move(*json));
    // Checked again because a tagged object at the top, such as one holding "NaN", comes back as a
    // number, not an object.
    if (!value || !value->isObject())
        return std::nullopt;
    return std::move(value->asObject());
}

}
