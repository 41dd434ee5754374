#include "platform/core/Value.h"
#include "platform/core/JsonError.h"
#include "platform/core/Number.h"
#include "platform/core/Record.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Value, objectKeepsInsertionOrderAndReplacesInPlace)
{
    rt::ValueObject object;
    object.set("zeta", 1);
    object.set("alpha", 2);
    object.set("mid", 3);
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
    copy.asObject()["list"].asList()[2].asObject().set("x", false);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original["list"][2]["x"], rt::Value(true));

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.toBoolean(), c.boolean);
        double number = c.value.toNumber();
        EXPECT_TRUE(number == c.number || (std::isnan(number) && std::isnan(c.number)));
        EXPECT_EQ(c.value.toText(), c.text);
    }
}

TEST(Json, readsEveryKindInOrderAndWritesItBack)
{
    const std::string text
        = R"({"b":1,"a":[true,false,null,-2.5e3,"x\"y\u00e9\n"],"o":{"z":{},"y":[]},"big":12345678901234567890})";
    rt::Value value = rt::Value::fromJson(text);
    EXPECT_EQ(value.asObject().keys(), (std::vector<std::string> { "b", "a", "o", "big" }));
    EXPECT_EQ(value["a"][3], rt::Value(-2500));
    EXPECT_EQ(value["a"][4].asText(), "x\"y\xC3\xA9\n");
    EXPECT_EQ(value.toJson(),
        R"({"b":1,"a":[true,false,null,-2500,"x\"yé\n"],"o":{"z":{},"y":[]},"big":12345678901234567000})");
}

TEST(Json, malformedTextRaisesACatchableError)
{
    for (const char* bad :
        { "", "{", "[1,]", "{\"a\" 1}", "nul", "\"\\x\"", "[1] 2", "{'a':1}", "\"\xFF\"" }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(rt::Value::fromJson(bad), rt::JsonError);
    }
    std::string deep(100000, '[');
    EXPECT_THROW(rt::Value::fromJson(deep + std::string(100000, ']')), rt::JsonError);
}

TEST(Json, readHookSeesEveryStringButNoKey)
{
    std::vector<std::string> seen;
    rt::Value value = rt::Value::fromJson(R"("top")", [&](const std::string& s) {
        seen.push_back(s);
        return rt::Value(s + "!");
    });
    EXPECT_EQ(value, rt::Value("top!"));
    rt::Value nested = rt::Value::fromJson(R"({"key":["a",{"inner":"b"}]})", [&](const std::string& s) {
        seen.push_back(s);
        return s == "b" ? rt::Value(rt::Date(0)) : rt::Value(s);
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "top", "a", "b" }));
    EXPECT_TRUE(nested["key"][1]["inner"].isDate());
}

TEST(Json, writerFollowsScriptRules)
{
    rt::ValueObject object;
    object.set("skipped", rt::Value());
    object.set("nan", rt::NaN);
    object.set("inf", -INFINITY);
    object.set("list", rt::Value::list({ rt::Value(), 1e21, 1e-7, 0.1 }));
    object.set("control", std::string("\x01\t"));
    EXPECT_EQ(rt::Value(object).toJson(),
        R"({"nan":null,"inf":null,"list":[null,1e+21,1e-7,0.1],"control":"\u0001\t"})");

    auto shout = [](const std::string& s) { return s + "?"; };
    EXPECT_EQ(rt::Value::object({ { "k", "v" } }).toJson(shout), R"({"k":"v?"})");
}

TEST(Json, writingAValueThatContainsItselfRaisesAnError)
{
    struct Loop : rt::RecordOf<Loop> {
        std::shared_ptr<Loop> next;
        static std::vector<rt::RecordField> recordFields() { return { rt::field("next", &Loop::next) }; }
    };
    auto loop = std::make_shared<Loop>();
    loop->next = loop;
    EXPECT_THROW(rt::Value(loop).toJson(), rt::JsonError);
    loop->next.reset();
    EXPECT_EQ(rt::Value(loop).toJson(), R"({"next":null})");
}

TEST(Json, repeatedKeyKeepsFirstPlaceAndLastValue)
{
    rt::Value value = rt::Value::fromJson(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(value.toJson(), R"({"a":3,"b":2})");
}

}
