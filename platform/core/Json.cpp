// JSON reading and writing of Value, on nlohmann-json's SAX parser (keeps key order and
// builds Values directly).
#include "platform/core/JsonError.h"
#include "platform/core/JsonText.h"
#include "platform/core/Number.h"
#include "platform/core/Record.h"
#include "platform/core/Value.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace rt {

namespace {

    // Shared by reader and writer. Both error messages spell out 512, so they must change together
    // with this value.
    constexpr std::size_t maxJsonDepth = 512;

    // Receives the parser's events in document order and builds the Value tree in place. m_open
    // holds the path of containers not yet closed, innermost last; when it is empty, the next
    // value becomes the root. The handlers return true to keep the parser going and report failure
    // by throwing.
    class ValueBuilder {
    public:
        using json = nlohmann::json;

        explicit ValueBuilder(JsonReadHook const& hook)
            : m_hook(hook)
        {
        }

        Value take() { return std::move(m_root); }

        bool null() { return place(Value::null()); }
        bool boolean(bool value) { return place(Value(value)); }
        // Numbers are held as doubles, so integers beyond 2^53 may round: 9007199254740993 becomes
        // 9007199254740992.
        bool number_integer(json::number_integer_t value) { return place(Value(static_cast<double>(value))); }
        bool number_unsigned(json::number_unsigned_t value)
        {
            return place(Value(static_cast<double>(value)));
        }
        bool number_float(json::number_float_t value, std::string const& token)
        {
            // The raw token decides first, because a marker written by asScriptReads() has the
            // numeric value zero: "0e-999999" arrives as 0 and is stored as positive infinity.
            return place(Value(JsonText::infinityOf(token).value_or(value)));
        }
        // The hook sees string values only; object keys go through key() and stay as they are.
        bool string(std::string& value) { return place(m_hook ? m_hook(value) : Value(std::move(value))); }
        // JSON text has no binary values; the parser's handler interface requires the method all
        // the same.
        bool binary(json::binary_t&) { return place(Value::null()); }

        bool start_object(std::size_t) { return open(Value(ValueObject())); }
        bool key(std::string& name)
        {
            // Held until the value arrives. A nested object may overwrite it, because open() has
            // by then already stored that object under the outer key.
            m_pendingKey = std::move(name);
            return true;
        }
        bool end_object() { return close(); }
        bool start_array(std::size_t) { return open(Value(ValueList())); }
        bool end_array() { return close(); }

        bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& error)
        {
            // Throwing here ends the parse, which is why fromJson() need not look at the parser's
            // result.
            throw JsonError(std::string("Malformed JSON: ") + error.what());
        }

    private:
        // Stores a value as the root, as the next list item or under the pending key, and returns
        // where it now lives. Those addresses stay valid on m_open: an open container is the value
        // most recently placed in its parent, and the parent takes no further value until that
        // child is closed, so no growth of the parent can move it.
        Value* place(Value value)
        {
            if (m_open.empty()) {
                m_root = std::move(value);
                return &m_root;
            }
            Value& container = *m_open.back();
            if (container.isList())
                return &container.asList().emplace_back(std::move(value));
            // A repeated key keeps its first position and takes the last value.
            Value& slot = container.asObject()[m_pendingKey];
            slot = std::move(value);
            return &slot;
        }

        bool open(Value container)
        {
            // Checked before the container is stored: 512 open containers are allowed, and opening
            // one more throws.
            if (m_open.size() >= maxJsonDepth)
                throw JsonError("Malformed JSON: nested deeper than 512 levels");
            // The address must be that of the stored value, not of the parameter, which is gone
            // when this method returns.
            m_open.push_back(place(std::move(container)));
            return true;
        }

        bool close()
        {
            m_open.pop_back();
            return true;
        }

        // A reference, so the hook must live as long as the builder; in fromJson() both last for
        // the whole call.
        JsonReadHook const& m_hook;
        Value m_root;
        std::vector<Value*> m_open;
        std::string m_pendingKey;
    };

    // Appends a value's text to one string by recursion: write() checks the depth, writeValue()
    // picks the form by kind, and lists and members come back to write() for their contents.
    class JsonWriter {
    public:
        explicit JsonWriter(JsonWriteHook const& hook)
            : m_hook(hook)
        {
        }

        std::string take() { return std::move(m_out); }

        void write(Value const& value)
        {
            // The depth starts at 0 for the root, so a number inside 512 nested lists is at depth
            // 512 and still passes. A value that contains itself would otherwise recurse until the
            // stack ran out. The count is not restored after a throw; toJson() discards the writer
            // then.
            if (m_depth > maxJsonDepth)
                throw JsonError(
                    "Cannot write JSON: nested deeper than 512 levels (a value that contains itself?)");
            ++m_depth;
            writeValue(value);
            --m_depth;
        }

    private:
        void writeValue(Value const& value)
        {
            switch (value.kind()) {
            // Reached for an undefined root or list item, so a list keeps its length: [undefined,
            // 1] becomes [null,1]. Object members that are undefined are dropped in writeMember().
            case Value::Kind::Undefined:
            case Value::Kind::Null:
                m_out += "null";
                break;
            case Value::Kind::Boolean:
                m_out += value.asBoolean() ? "true" : "false";
                break;
            case Value::Kind::Number:
                // JSON has no NaN or infinity, so an infinity read from 1e999 is written back as
                // null.
                m_out += std::isfinite(value.asNumber()) ? numberToText(value.asNumber()) : "null";
                break;
            case Value::Kind::Text:
                writeString(value.asText());
                break;
            case Value::Kind::Date:
                writeString(value.asDate().toString());
                break;
            case Value::Kind::List:
                writeList(value.asList());
                break;
            case Value::Kind::Object:
                writeObject(value.asObject());
                break;
            case Value::Kind::Bytes:
                writeBytes(value.asBytes());
                break;
            case Value::Kind::Instance:
                writeInstance(*value.asInstance());
                break;
            }
        }

        // Text and dates pass through the hook here; member names go straight to writeQuoted() and
        // do not.
        void writeString(std::string const& text)
        {
            if (m_hook)
                writeQuoted(m_hook(text));
            else
                writeQuoted(text);
        }

        void writeQuoted(std::string const& text)
        {
            static char const hex[] = "0123456789abcdef";
            m_out += '"';
            for (char c : text) {
                // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the
                // test below 0x20; as unsigned values they are copied unchanged.
                auto byte = static_cast<unsigned char>(c);
                switch (c) {
                case '"':
                    m_out += "\\\"";
                    break;
                case '\\':
                    m_out += "\\\\";
                    break;
                case '\b':
                    m_out += "\\b";
                    break;
                case '\f':
                    m_out += "\\f";
                    break;
                case '\n':
                    m_out += "\\n";
                    break;
                case '\r':
                    m_out += "\\r";
                    break;
                case '\t':
                    m_out += "\\t";
                    break;
                default:
                    if (byte < 0x20) {
                        m_out += "\\u00";
                        m_out += hex[byte >> 4];
                        m_out += hex[byte & 0xF];
                    } else {
                        m_out += c;
                    }
                }
            }
            m_out += '"';
        }

        void writeList(ValueList const& items)
        {
            m_out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0)
                    m_out += ',';
                write(items[i]);
            }
            m_out += ']';
        }

        void writeMember(bool& first, std::string const& key, Value const& value)
        {
            if (value.isUndefined())
                return;
            if (!first)
                m_out += ',';
            // Cleared only once a member is really written, so a skipped undefined member leaves
            // no stray comma: {a: undefined, b: 1} becomes {"b":1}.
            first = false;
            writeQuoted(key);
            m_out += ':';
            write(value);
        }

        void writeObject(ValueObject const& object)
        {
            m_out += '{';
            bool first = true;
            for (std::size_t i = 0; i < object.size(); ++i)
                writeMember(first, object.keyAt(i), object.valueAt(i));
            m_out += '}';
        }

        void writeBytes(Bytes const& bytes)
        {
            m_out += '[';
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (i > 0)
                    m_out += ',';
                m_out += std::to_string(bytes[i]);
            }
            m_out += ']';
        }

        void writeInstance(Object const& instance)
        {
            m_out += '{';
            // An instance that is not a Record is written as an empty object.
            if (auto record = dynamic_cast<Record const*>(&instance)) {
                bool first = true;
                for (auto const& field : record->recordType().fields())
                    writeMember(first, field.name, field.get(*record));
            }
            m_out += '}';
        }

        JsonWriteHook const& m_hook;
        std::string m_out;
        std::size_t m_depth { 0 };
    };

}

Value Value::fromJson(std::string_view text, JsonReadHook const& hook)
{
    ValueBuilder builder(hook);
    auto rewritten = JsonText::asScriptReads(text);
    // This view may point into the rewritten string, which therefore has to stay alive until the
    // parse is done.
    std::string_view readable = rewritten ? std::string_view(*rewritten) : text;
    nlohmann::json::sax_parse(readable.begin(), readable.end(), &builder);
    return builder.take();
}

std::string Value::toJson(JsonWriteHook const& hook) const
{
    JsonWriter writer(hook);
    writer.write(*this);
    return writer.take();
}

}
