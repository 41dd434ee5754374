/*
 * Compares a strict JSON reader with the general one that stands behind it. Where the strict
 * reader gives a value, it must be the same value the general reader gives; where the two might
 * differ, it must give nothing, so that the caller can turn to the general reader. The last test
 * follows that handover through the store format, for text it writes itself and for stranger text.
 */
#include "platform/io/StrictJsonReader.h"

#include "platform/io/StoreFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rt {
namespace {

    TEST(StrictJsonReader, readsWhatStoresHoldAsTheGeneralReaderDoes)
    {
        struct Case {
            std::string text;
            Value expected;
        };
        Case const cases[] = {
            { R"({"a":1,"b":[true,false,null],"c":{}})",
                Value::object({ { "a", 1 }, { "b", Value::list({ true, false, Value::null() }) },
                    { "c", Value(ValueObject()) } }) },
            { " \r\n\t[ 1 , [ ] , { } ] \n", Value::list({ 1, Value(ValueList()), Value(ValueObject()) }) },
            { R"("\"\\\/\b\f\n\r\t")", Value("\"\\/\b\f\n\r\t") },
            { R"("\u0000date")", Value(std::string("\0date", 5)) },
            { R"("\u0633\u0644\u0627\u0645 سلام")", Value("سلام سلام") },
            { R"("\uD83D\uDE00 😀 \u00e9")", Value("\xF0\x9F\x98\x80 \xF0\x9F\x98\x80 \xC3\xA9") },
            { "[0.1, -12.75, 1e300, 5E-324, 12345678901234567890, 9007199254740993]",
                Value::list({ 0.1, -12.75, 1e300, 5e-324, 12345678901234567890.0, 9007199254740992.0 }) },
            { R"({"k":1,"j":2,"k":3})", Value::object({ { "k", 3 }, { "j", 2 } }) },
        };
        for (auto const& [text, expected] : cases) {
            auto read = StrictJsonReader::read(text);
            ASSERT_TRUE(read) << text;
            EXPECT_EQ(*read, expected) << text;
            // Agreement with the general reader is the actual rule: a wrong expectation shared
            // with the strict reader would still be caught here.
            EXPECT_EQ(*read, Value::fromJson(text)) << text;
        }
        // A repeated key keeps its first position.
        EXPECT_EQ(StrictJsonReader::read(R"({"k":1,"j":2,"k":3})")->asObject().keys(),
            (std::vector<std::string> { "k", "j" }));
        // An integer zero has no sign, as the general reader reads it; a fraction keeps it.
        EXPECT_FALSE(std::signbit(StrictJsonReader::read("-0")->asNumber()));
        EXPECT_TRUE(std::signbit(StrictJsonReader::read("-0.0")->asNumber()));
        EXPECT_FALSE(std::signbit(Value::fromJson("-0").asNumber()));
    }

    TEST(StrictJsonReader, leavesMalformedAndUnusualTextToTheGeneralReader)
    {
        // Marks the depth limit from both sides: 500 nested arrays are read, 501 are left to the
        // general reader.
        std::string const deep = std::string(501, '[') + std::string(501, ']');
        std::string const notDeep = std::string(500, '[') + std::string(500, ']');
        // Some of these are valid by the JSON grammar and are still declined, such as 1e400, which
        // is beyond a double, the 40-digit integer, and the nesting of 501. Others are broken
        // UTF-8: a byte that never occurs in it, an overlong form, and an encoded surrogate.
        for (std::string const& text :
            { std::string(""), std::string("{"), std::string("[1,]"), std::string("{\"a\" 1}"),
                std::string("{\"a\":1,}"), std::string("tru"), std::string("nul"), std::string("01"),
                std::string("1."), std::string("+1"), std::string(".5"), std::string("1e"),
                std::string("--1"), std::string("[1] x"), std::string("'a'"), std::string("\"open"),
                std::string("\"tab\there\""), std::string("\"\\x\""), std::string("\"\\u12\""),
                // What the general reader reads differently from strict JSON.
                std::string("\"\\uD800\""), std::string("\"\\uDC00\\uD800\""), std::string("\"\xFF\""),
                std::string("\"\xC0\xAF\""), std::string("\"\xED\xA0\x80\""), std::string("1e400"),
                std::string("-0e-999999"), std::string(40, '1'), std::string("\xEF\xBB\xBF{}"), deep }) {
            EXPECT_FALSE(StrictJsonReader::read(text)) << text;
        }
        EXPECT_TRUE(StrictJsonReader::read(notDeep));
        // The general reader still reads the unusual ones as the script engine would.
        EXPECT_EQ(Value::fromJson("\"\\uD800\""), Value("\xEF\xBF\xBD"));
    }

    TEST(StrictJsonReader, storesWrittenAndOlderUnusualOnesReadTheSame)
    {
        ValueObject values;
        values.set("text", "خانه \"نو\"\n\t");
        // Undefined, NaN, dates and bytes have no JSON form of their own; the encoder has to
        // express them in a way the strict reader still accepts.
        values.set("list", Value::list({ 1.5, -0.0, Value(), std::nan(""), Date(12), Bytes { 0, 255 } }));
        // Keys starting with nul are also how the format marks special values, so a user's own key
        // of that shape must come back as an ordinary one.
        values.set(std::string("\0key", 4), Value::object({ { "x", 1 } }));
        auto encoded = StoreFormat::encode(values);
        EXPECT_TRUE(StrictJsonReader::read(encoded)) << "what stores write takes the fast reader";
        auto decoded = StoreFormat::decode(encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, values);

        // A file holding a lone surrogate escape and a huge number still reads, through the general reader.
        auto older = StoreFormat::decode(R"({"a":"\uD800x","b":1e999})");
        ASSERT_TRUE(older);
        EXPECT_EQ(older->get("a"), Value("\xEF\xBF\xBDx"));
        // 1e999 is too large for a double and becomes infinity, where the strict reader would have
        // declined the text.
        EXPECT_EQ(older->get("b"), Value(INFINITY));
    }

}
}
