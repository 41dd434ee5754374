/*
 * Covers the dynamic value type and its JSON reader and writer. The first tests fix the rules the
 * later ones lean on: insertion order of keys, structural equality and script-style conversions.
 * The JSON tests then check reading, writing, the string hooks and the errors. Since equality
 * ignores key order, tests that care about order compare keys() or the written text instead.
 */
#include "platform/core/Value.h"
#include "platform/core/JsonError.h"
#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Value, objectKeepsInsertionOrderAndReplacesInPlace)
{
    rt::ValueObject object;
    object.set("zeta", 1);
    object.set("alpha", 2);
    object.set("mid", 3);
    // Setting a key that exists changes its value but not its place, so "zeta" stays first and now
    // holds 4.
    object.set("zeta", 4);
    EXPECT_EQ(object.keys(), (std::vector<std::string> { "zeta", "alpha", "mid" }));
    EXPECT_EQ(object.get("zeta"), rt::Value(4));
    EXPECT_TRUE(object.remove("alpha"));
    EXPECT_EQ(object.keys(), (std::vector<std::string> { "zeta", "mid" }));
    EXPECT_TRUE(object.get("alpha").isUndefined());
}

TEST(Value, copiesAreDeepAndEqualityIsStructural)
{
    rt::Value original = rt::Value::object(
        { { "list", rt::Value::list({ 1, "two", rt::Value::object({ { "x", true } }) }) } });
    rt::Value copy = original;
    EXPECT_EQ(copy, original);
    // Changes the copy three levels down; if the list or the inner object were shared, the
    // original's "x" would turn false as well.
    copy.asObject()["list"].asList()[2].asObject().set("x", false);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original["list"][2]["x"], rt::Value(true));

    // Unlike plain doubles, two NaN values count as equal here.
    EXPECT_EQ(rt::Value(rt::NaN), rt::Value(rt::NaN));
    EXPECT_NE(rt::Value(1), rt::Value("1"));
    EXPECT_NE(rt::Value(), rt::Value::null());
    EXPECT_EQ(rt::Value::object({ { "a", 1 }, { "b", 2 } }), rt::Value::object({ { "b", 2 }, { "a", 1 } }));
}

TEST(Value, instancesAreSharedByReference)
{
    auto instance = std::make_shared<rt::Object>();
    rt::Value a(instance);
    rt::Value b = a;
    EXPECT_EQ(a.asInstance().get(), b.asInstance().get());
    // An empty pointer becomes the null value rather than an instance holding nothing.
    EXPECT_TRUE(rt::Value(std::shared_ptr<rt::Object>()).isNull());
}

TEST(Value, scriptConversions)
{
    struct Case {
        rt::Value value;
        bool boolean;
        double number;
        std::string text;
    };
    // The list rows go through text on the way to a number: a list of 7 gives "7" and then 7,
    // while "1,,a" is no number and gives NaN. Null inside a list becomes empty text, though null
    // alone gives "null".
    const Case cases[] = {
        { rt::Value(), false, rt::NaN, "undefined" },
        { rt::Value::null(), false, 0, "null" },
        { true, true, 1, "true" },
        { 0, false, 0, "0" },
        { rt::NaN, false, rt::NaN, "NaN" },
        { -1.5, true, -1.5, "-1.5" },
        { "", false, 0, "" },
        { " 12 ", true, 12, " 12 " },
        { "false", true, rt::NaN, "false" },
        { rt::Value::list({ 1, rt::Value::null(), "a" }), true, rt::NaN, "1,,a" },
        { rt::Value::list({ 7 }), true, 7, "7" },
        { rt::Value::object({}), true, rt::NaN, "[object Object]" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.toBoolean(), c.boolean);
        double number = c.value.toNumber();
        // NaN does not equal itself as a double, so rows that expect it need the second test.
        EXPECT_TRUE(number == c.number || (std::isnan(number) && std::isnan(c.number)));
        EXPECT_EQ(c.value.toText(), c.text);
    }
}

TEST(Json, readsEveryKindInOrderAndWritesItBack)
{
    const std::string text
        = R"({"b":1,"a":[true,false,null,-2.5e3,"x\"y\u00e9\n"],"o":{"z":{},"y":[]},"big":12345678901234567890})";
    // Writing back need not repeat the input: -2.5e3 returns as -2500, the escaped letter as plain
    // UTF-8, and the big integer has passed through a double, so 12345678901234567890 ends in
    // 567000.
    rt::Value value = rt::Value::fromJson(text);
    EXPECT_EQ(value.asObject().keys(), (std::vector<std::string> { "b", "a", "o", "big" }));
    EXPECT_EQ(value["a"][3], rt::Value(-2500));
    EXPECT_EQ(value["a"][4].asText(), "x\"y\xC3\xA9\n");
    EXPECT_EQ(value.toJson(),
        R"({"b":1,"a":[true,false,null,-2500,"x\"yé\n"],"o":{"z":{},"y":[]},"big":12345678901234567000})");
}

TEST(Json, malformedTextRaisesACatchableError)
{
    for (char const* bad : { "", "{", "[1,]", "{\"a\" 1}", "nul", "\"\\x\"", "[1] 2", "{'a':1}", "[1e400",
             "\"\\uD800", "\xFF" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(rt::Value::fromJson(bad), rt::JsonError);
    }
    // The brackets balance, so only the depth of 100,000 can be the reason for refusal; a reader
    // that recursed without a limit would risk running out of stack.
    std::string deep(100000, '[');
    EXPECT_THROW(rt::Value::fromJson(deep + std::string(100000, ']')), rt::JsonError);
}

TEST(Json, readHookSeesEveryStringButNoKey)
{
    std::vector<std::string> seen;
    // The value the hook returns takes the place of the string, even when the string is the whole
    // document.
    rt::Value value = rt::Value::fromJson(R"("top")", [&](std::string const& s) {
        seen.push_back(s);
        return rt::Value(s + "!");
    });
    EXPECT_EQ(value, rt::Value("top!"));
    rt::Value nested = rt::Value::fromJson(R"({"key":["a",{"inner":"b"}]})", [&](std::string const& s) {
        seen.push_back(s);
        // A hook may return another kind of value; "b" becomes a date while "a" stays text.
        return s == "b" ? rt::Value(rt::Date(0)) : rt::Value(s);
    });
    // The list has gathered strings from both reads, and neither "key" nor "inner" is among them.
    EXPECT_EQ(seen, (std::vector<std::string> { "top", "a", "b" }));
    EXPECT_TRUE(nested["key"][1]["inner"].isDate());
}

TEST(Json, writerFollowsScriptRules)
{
    rt::ValueObject object;
    // An undefined member is left out altogether, while an undefined list item is written as null
    // so that later items keep their index.
    object.set("skipped", rt::Value());
    object.set("nan", rt::NaN);
    object.set("inf", -INFINITY);
    object.set("list", rt::Value::list({ rt::Value(), 1e21, 1e-7, 0.1 }));
    object.set("control", std::string("\x01\t"));
    EXPECT_EQ(rt::Value(object).toJson(),
        R"({"nan":null,"inf":null,"list":[null,1e+21,1e-7,0.1],"control":"\u0001\t"})");

    // The writer's hook changes string values but not keys: "v" becomes "v?" and "k" stays.
    auto shout = [](std::string const& s) { return s + "?"; };
    EXPECT_EQ(rt::Value::object({ { "k", "v" } }).toJson(shout), R"({"k":"v?"})");
}

TEST(Json, writingAValueThatContainsItselfRaisesAnError)
{
    struct Loop : rt::RecordOf<Loop> {
        std::shared_ptr<Loop> next;
        static std::vector<rt::RecordField> recordFields() { return { rt::field("next", &Loop::next) }; }
    };
    auto loop = std::make_shared<Loop>();
    // The record now owns itself through a shared pointer, so a writer that simply followed the
    // fields would not come to an end.
    loop->next = loop;
    EXPECT_THROW(rt::Value(loop).toJson(), rt::JsonError);
    // Breaking the cycle lets the same record be written, and also lets it be freed, since a
    // shared pointer cycle keeps itself alive.
    loop->next.reset();
    EXPECT_EQ(rt::Value(loop).toJson(), R"({"next":null})");
}

TEST(Json, repeatedKeyKeepsFirstPlaceAndLastValue)
{
    rt::Value value = rt::Value::fromJson(R"({"a":1,"b":2,"a":3})");
    // Compared as text because equality would not notice a changed key order.
    EXPECT_EQ(value.toJson(), R"({"a":3,"b":2})");
}

TEST(Json, readsWhatTheScriptEngineReadsWhereStrictJsonWouldRefuse)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        char const* json;
        rt::Value expected;
    };
    // A proper surrogate pair joins into one character: D83D and DE00 give U+1F600. A lone half
    // becomes U+FFFD, and an ordinary escape after it is still read, hence the "A" in the fourth
    // row. Raw bad bytes in a string follow the UTF-8 decoder, one replacement for a refused byte.
    // Numbers too large become infinity and those too small become zero.
    const Case cases[] = {
        { R"(["\uD800"])", rt::Value(rt::ValueList { rt::Value("\uFFFD") }) },
        { R"("a\uDC00b")", rt::Value("a\uFFFDb") },
        { R"("\uD83D\uDE00")", rt::Value("\U0001F600") },
        { R"("\uD83D\u0041")", rt::Value("\uFFFDA") },
        { R"("\uD83D")", rt::Value("\uFFFD") },
        { "\"x\xFFy\xC0\xAF\xED\xA0\x80\"", rt::Value("x\uFFFDy\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD") },
        { "\"\xE2\x82\"", rt::Value("\uFFFD\uFFFD") },
        { "1e400", rt::Value(infinity) },
        { "[-1e400,1e-400,1.5e3]",
            rt::Value(rt::ValueList { rt::Value(-infinity), rt::Value(0.0), rt::Value(1500.0) }) },
        { "[0e-999999,-0e-999999,1]",
            rt::Value(rt::ValueList { rt::Value(0.0), rt::Value(0.0), rt::Value(1.0) }) },
        { R"({"1e400":"1e400"})", rt::Value::fromJson(R"({"1e400":"1e400"})") },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(rt::Value::fromJson(c.json), c.expected);
    }
    // Infinity can be read but has no JSON form, so it is written as null.
    EXPECT_EQ(rt::Value::fromJson(R"({"price":1e400,"title":"\uD800 ok"})").toJson(),
        "{\"price\":null,\"title\":\"\uFFFD ok\"}");
}

TEST(Json, objectsWithManyKeysReadAndLookUpByName)
{
    std::string json = "{";
    for (int i = 0; i < 20'000; ++i)
        json += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    // Repeats a key at the far end of the text; it must update entry 7 and not append, so the size
    // stays at 20,000.
    json += ",\"k7\":-1}";
    rt::Value value = rt::Value::fromJson(json);
    auto& object = value.asObject();
    ASSERT_EQ(object.size(), 20'000u);
    EXPECT_EQ(object.keyAt(7), "k7");
    EXPECT_EQ(object.get("k7"), rt::Value(-1.0));
    EXPECT_EQ(object.get("k19999"), rt::Value(19999.0));
    EXPECT_TRUE(object.remove("k0"));
    // Removing the first entry moves the later ones down by one, so a lookup relying on old
    // positions would miss here.
    EXPECT_EQ(object.get("k19999"), rt::Value(19999.0));
    EXPECT_FALSE(object.has("k0"));
    // With "k0" already gone this makes 100 removals: 19,900 entries remain and "k100" comes
    // first.
    for (int i = 1; i < 100; ++i)
        object.remove("k" + std::to_string(i));
    EXPECT_EQ(object.size(), 19'900u);
    EXPECT_EQ(object.keyAt(0), "k100");
    EXPECT_EQ(object.get("k19995"), rt::Value(19995.0));
    // A removed key that is set again counts as new and goes to the end, at index 19,900.
    object.set("k0", rt::Value(0.0));
    EXPECT_EQ(object.keyAt(19'900), "k0");
    rt::ValueObject small;
    for (int i = 0; i < 20; ++i)
        small.set("s" + std::to_string(i), rt::Value(double(i)));
    // Leaves s15 to s19 at indexes 0 to 4, so "s3", when set again, lands at index 5.
    for (int i = 0; i < 15; ++i)
        small.remove("s" + std::to_string(i));
    EXPECT_EQ(small.get("s17"), rt::Value(17.0));
    small.set("s3", rt::Value(3.0));
    EXPECT_EQ(small.keyAt(5), "s3");
}

}
