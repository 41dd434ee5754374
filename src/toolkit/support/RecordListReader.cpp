/*
 * Reads a JSON list straight into records, without building a document tree first. The SAX events
 * drive Reader, which moves from Document to List to Element as brackets open and close: each list
 * element adds one record, and each known key in it binds one field. Values nested inside an
 * element go to NestedValueBuilder until their outermost bracket closes, and are then bound like a
 * scalar. Malformed text ends the read with an rt::JsonError.
 */
#include "src/toolkit/support/RecordListReader.h"

#include "src/toolkit/JSONParser.h"

#include "platform/core/JsonError.h"
#include "platform/core/JsonText.h"
#include "platform/core/Value.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

    // Limits how many containers may be open at once, the list and its element included.
    constexpr std::size_t maxDepth = 512;

    // Builds one nested value (an object or a list met inside an element) from SAX events.
    class NestedValueBuilder {
    public:
        // True from the first open() to its matching close(); Reader sends events here for as long
        // as it holds.
        bool isBuilding() const { return !m_open.empty(); }
        rt::Value take() { return std::move(m_root); }

        // The value is made where it lands.
        template <typename Raw> void place(Raw&& raw)
        {
            rt::Value& container = *m_open.back();
            if (container.isList())
                container.asList().emplace_back(std::forward<Raw>(raw));
            else
                container.asObject()[m_key] = std::forward<Raw>(raw);
        }
        void setKey(std::string&& key) { m_key = std::move(key); }

        // Puts the container into the innermost open one and makes it the new innermost.
        void open(rt::Value container, std::size_t outerDepth)
        {
            // With an outerDepth of 2, 510 nested containers may be open; the next one finds 2 +
            // 510 = 512 and throws.
            if (outerDepth + m_open.size() >= maxDepth)
                throw rt::JsonError("Malformed JSON: nested deeper than 512 levels");
            if (m_open.empty()) {
                m_root = std::move(container);
                m_open.push_back(&m_root);
                return;
            }
            rt::Value& parent = *m_open.back();
            rt::Value* slot = parent.isList() ? &parent.asList().emplace_back(std::move(container))
                                              : &(parent.asObject()[m_key] = std::move(container));
            // The pointer leads into the parent's storage. It stays valid because the parent
            // receives no further child until this one is closed and popped.
            m_open.push_back(slot);
        }
        void close() { m_open.pop_back(); }

    private:
        rt::Value m_root;
        // The path from m_root to the innermost open container; it owns nothing.
        std::vector<rt::Value*> m_open;
        std::string m_key;
    };

    class Reader : public nlohmann::json_sax<nlohmann::json> {
    public:
        explicit Reader(rt::RecordType const& type)
            : m_type(type)
        {
        }

        RecordListReader::Outcome take() { return std::move(m_outcome); }

        bool null() override { return scalar(rt::Value::null()); }
        bool boolean(bool value) override { return scalar(rt::Value(value)); }
        // Numbers are stored as double, so integers beyond 2^53 can lose their last digits.
        bool number_integer(number_integer_t value) override { return scalar(static_cast<double>(value)); }
        bool number_unsigned(number_unsigned_t value) override { return scalar(static_cast<double>(value)); }
        bool number_float(number_float_t value, std::string const& token) override
        {
            return scalar(rt::JsonText::infinityOf(token).value_or(value));
        }
        bool string(string_t& value) override { return scalar(JSONParser::readString(value)); }
        bool binary(binary_t&) override { return scalar(rt::Value::null()); }

        bool key(string_t& name) override
        {
            if (m_nested.isBuilding())
                m_nested.setKey(std::move(name));
            else
                m_field = m_row ? m_type.find(name) : nullptr;
            return true;
        }

        bool start_object(std::size_t) override { return open(rt::Value(rt::ValueObject())); }
        bool start_array(std::size_t) override
        {
            // The outermost array is the list itself; arrays further in are values.
            if (m_level == Level::Document && !m_nested.isBuilding()) {
                m_outcome.wasList = true;
                m_level = Level::List;
                return true;
            }
            return open(rt::Value(rt::ValueList()));
        }
        bool end_object() override { return close(); }
        bool end_array() override { return close(); }

        bool parse_error(std::size_t, std::string const&, nlohmann::detail::exception const& error) override
        {
            throw rt::JsonError(std::string("Malformed JSON: ") + error.what());
        }

    private:
        enum class Level { Document, List, Element };

        // A scalar belongs to the nested value being built, to the current field, to the list as
        // an element, or to the document itself, tested in that order.
        template <typename Raw> bool scalar(Raw&& raw)
        {
            if (m_nested.isBuilding()) {
                m_nested.place(std::forward<Raw>(raw));
                return true;
            }
            rt::Value value(std::forward<Raw>(raw));
            if (m_level == Level::Element)
                bindPending(value);
            else if (m_level == Level::List)
                appendRow(); // an element that is not an object stays as created
            else
                m_outcome.wasNull = value.isNull();
            return true;
        }

        // An object directly in the list becomes a record. An array there also adds a record, left
        // as created, while its content is built and then ignored. An object at the top of the
        // document is likewise built without giving any record.
        bool open(rt::Value container)
        {
            if (!m_nested.isBuilding() && m_level == Level::List && container.isObject()) {
                m_row = appendRow();
                m_level = Level::Element;
                return true;
            }
            if (!m_nested.isBuilding() && m_level == Level::List)
                appendRow();
            // 2 stands for the list and the element around the value.
            m_nested.open(std::move(container), 2);
            return true;
        }

        bool close()
        {
            if (m_nested.isBuilding()) {
                m_nested.close();
                // Closing the outermost nested bracket completes the field's value. Outside an
                // element there is no field to bind it to.
                if (!m_nested.isBuilding() && m_level == Level::Element)
                    bindPending(m_nested.take());
                return true;
            }
            if (m_level == Level::Element) {
                m_row = nullptr;
                m_level = Level::List;
            } else {
                m_level = Level::Document;
            }
            return true;
        }

        // The record lies behind a pointer, so the address returned stays good while the vector
        // grows.
        rt::Record* appendRow() { return m_outcome.records.emplace_back(m_type.create()).get(); }

        void bindPending(rt::Value const& value)
        {
            if (m_field)
                JSONParser::bindField(*m_row, *m_field, value);
        }

        rt::RecordType const& m_type;
        RecordListReader::Outcome m_outcome;
        Level m_level = Level::Document;
        // The record being filled; null outside an element, which also makes key() skip the field
        // lookup.
        rt::Record* m_row = nullptr;
        rt::RecordField const* m_field = nullptr;
        NestedValueBuilder m_nested;
    };

}

// For [{"a":1},5,null] this gives three records, the first with its field a bound if the type has
// one, the other two as created.
RecordListReader::Outcome RecordListReader::read(std::string_view text, rt::RecordType const& elementType)
{
    Reader reader(elementType);
    // Must outlive the parse, because readable may point into it.
    auto rewritten = rt::JsonText::asScriptReads(text);
    std::string_view readable = rewritten ? std::string_view(*rewritten) : text;
    // The result needs no check: parse_error() throws, and the records read so far are discarded
    // with the reader.
    nlohmann::json::sax_parse(readable.begin(), readable.end(), &reader);
    return reader.take();
}

}
