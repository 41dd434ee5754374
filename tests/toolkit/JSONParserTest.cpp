/*
 * Exercises JSONParser from both sides: binding JSON text onto records, vectors and untyped lists,
 * reading text into plain values, and writing values back as JSON. The local records publish field
 * tables; parse fills their fields through these, and the tests check the result field by field or
 * as the text stringify writes. Where the expected result depends on the local time zone, a
 * ZoneGuard is constructed before the parser is called. Trace checks likewise need their
 * TraceCapture constructed before the call whose messages they look for.
 */
#include "tests/support/ZoneGuard.h"

#include "src/client/webservice/types/GetListFileContentResult.h"
#include "src/toolkit/JSONParser.h"

#include "platform/core/JsonError.h"
#include "platform/core/Trace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

    // Serves as the element type of Sample's vectors and as its nested record. A size still at NaN
    // shows that nothing was bound, since a JSON null would bind a number as 0.
    struct Inner : rt::RecordOf<Inner> {
        rt::Text name;
        double size = rt::NaN;
        static std::vector<rt::RecordField> recordFields()
        {
            return { rt::field("name", &Inner::name), rt::field("size", &Inner::size) };
        }
    };

    // One field of every kind the binding knows.
    struct Sample : rt::RecordOf<Sample> {
        rt::Text IdCase;
        // NaN marks a price that was never bound; stringify writes it as null, so a fresh and a
        // bound value stay distinguishable in both directions.
        double price = rt::NaN;
        std::int32_t floor = 0;
        std::uint32_t count = 0;
        bool flag = false;
        rt::Date when { 0 };
        rt::Value anything;
        rt::ValueList tags;
        std::vector<std::shared_ptr<Inner>> rows;
        // Starts without a vector, unlike rows, which starts empty. Binding fills a vector that
        // exists but does not create this one.
        std::optional<std::vector<std::shared_ptr<Inner>>> absentRows;
        // Starts with an object so that binding has something to write into; absentInner is the
        // counterpart that starts null and stays null.
        std::shared_ptr<Inner> inner = std::make_shared<Inner>();
        std::shared_ptr<Inner> absentInner;
        // Computed and without a setter, so parse cannot change it, while stringify still writes
        // it as a member.
        double total() const { return 7; }

        static std::vector<rt::RecordField> recordFields()
        {
            using S = Sample;
            // The order here is the order in which stringify writes the members, so moving an
            // entry also means changing freshRow below.
            return { rt::field("IdCase", &S::IdCase), rt::field("price", &S::price),
                rt::field("floor", &S::floor), rt::field("count", &S::count), rt::field("flag", &S::flag),
                rt::field("when", &S::when), rt::field("anything", &S::anything), rt::field("tags", &S::tags),
                rt::field("rows", &S::rows), rt::field("absentRows", &S::absentRows),
                rt::field("inner", &S::inner), rt::field("absentInner", &S::absentInner),
                rt::property("total", &S::total) };
        }
    };

    // Reads a field through the record's table, which lets a case name its field as a string. The
    // lookup result is dereferenced without a check, so name must be spelled exactly as in
    // recordFields.
    rt::Value fieldValue(Sample const& sample, std::string_view name)
    {
        return sample.recordType().find(name)->get(sample);
    }

    // NaN is unequal to itself in floating point, so two NaN numbers are matched here before the
    // general comparison; cases expecting an unbound or unconvertible number rely on this.
    bool sameValue(rt::Value const& a, rt::Value const& b)
    {
        if (a.isNumber() && b.isNumber() && std::isnan(a.asNumber()) && std::isnan(b.asNumber()))
            return true;
        return a == b;
    }

    // Takes the month from 1 and gives fromUtc a month counted from 0, so March goes in as 3 and
    // is passed on as 2. The result is in milliseconds since 1970 and does not depend on the
    // guarded zone.
    double utcMs(int year, int month, int day, int hours, int minutes, int seconds)
    {
        return rt::Date::fromUtc({ .year = double(year),
                                     .month = double(month - 1),
                                     .day = double(day),
                                     .hours = double(hours),
                                     .minutes = double(minutes),
                                     .seconds = double(seconds) })
            .time();
    }

    TEST(JSONParserBinding, convertsEachValueToTheFieldsKind)
    {
        // The Date(0) case expects its text with GMT+0000, which holds only while the local zone
        // is UTC.
        rt::test::ZoneGuard zone(rt::test::utc);
        struct Case {
            char const* json;
            char const* field;
            rt::Value expected;
        };
        // Integers are truncated and wrap at 32 bits: -1.9 gives -1, 4294967297 is 2^32 + 1 and
        // gives 1, 2147483648 is 2^31 and turns negative, and -1 as unsigned gives 4294967295.
        // Text is true when non-empty, so "false" sets the flag. Numeric text may have spaces
        // around it and be hexadecimal; empty text and null give 0, but "abc" gives NaN. Keys
        // match by exact case, and an unknown key leaves the record as it was.
        std::vector<Case> const cases = {
            { R"({"IdCase": null})", "IdCase", rt::Value::null() },
            { R"({"IdCase": 12})", "IdCase", "12" },
            { R"({"IdCase": 0.1})", "IdCase", "0.1" },
            { R"({"IdCase": true})", "IdCase", "true" },
            { R"({"IdCase": "\/Date(0)\/"})", "IdCase", "Thu Jan 1 00:00:00 GMT+0000 1970" },
            { R"({"idcase": "other case"})", "IdCase", rt::Value::null() },
            { R"({"price": "12.5"})", "price", 12.5 },
            { R"({"price": " 0x10 "})", "price", 16 },
            { R"({"price": ""})", "price", 0 },
            { R"({"price": "abc"})", "price", rt::NaN },
            { R"({"price": null})", "price", 0 },
            { R"({"price": true})", "price", 1 },
            { R"({"floor": -1.9})", "floor", -1 },
            { R"({"floor": 4294967297})", "floor", 1 },
            { R"({"floor": 2147483648})", "floor", -2147483648.0 },
            { R"({"floor": "x"})", "floor", 0 },
            { R"({"floor": null})", "floor", 0 },
            { R"({"count": -1})", "count", 4294967295.0 },
            { R"({"flag": "false"})", "flag", true },
            { R"({"flag": ""})", "flag", false },
            { R"({"flag": 0})", "flag", false },
            { R"({"flag": 2})", "flag", true },
            { R"({"flag": null})", "flag", false },
            { R"({"anything": {"a": 1}})", "anything", rt::Value::object({ { "a", 1 } }) },
            { R"({"anything": null})", "anything", rt::Value::null() },
            { R"({"unknown": 1})", "price", rt::NaN },
        };
        for (auto const& [json, field, expected] : cases) {
            // A new Sample for each case keeps a value bound by one row of the table from
            // satisfying the next.
            auto sample = JSONParser::parse(json, std::make_shared<Sample>());
            auto const actual = fieldValue(*sample, field);
            EXPECT_TRUE(sameValue(actual, expected)) << json << " gave " << actual.toText();
        }
    }

    TEST(JSONParserBinding, vectorsAreEmptiedAndRefilledWithNewRecords)
    {
        struct Case {
            char const* json;
            std::size_t size;
            bool complains;
        };
        // A null empties the vector without complaint, whereas a number or an object empties it
        // and leaves a trace. Elements count even when they are no objects: the 5 in the third
        // case still produces a row, giving 3.
        for (auto const& [json, size, complains] : std::initializer_list<Case> {
                 { R"({"rows": null})", 0, false },
                 { R"({"rows": [{}, {}]})", 2, false },
                 { R"({"rows": [{"name": "a"}, 5, {"size": "3"}]})", 3, false },
                 { R"({"rows": 5})", 0, true },
                 { R"({"rows": {"name": "a"}})", 0, true },
             }) {
            auto sample = std::make_shared<Sample>();
            // Four rows to begin with, a size that no case expects, so every case proves that the
            // old rows were dropped.
            sample->rows = { std::make_shared<Inner>(), std::make_shared<Inner>(), std::make_shared<Inner>(),
                std::make_shared<Inner>() };
            rt::TraceCapture capture;
            JSONParser::parse(json, sample);
            EXPECT_EQ(sample->rows.size(), size) << json;
            // The message is matched exactly as the parser spells it, so rewording the trace
            // breaks this check.
            EXPECT_EQ(capture.contains("The parameter rows cannot pars on Vector"), complains) << json;
            for (auto const& row : sample->rows)
                ASSERT_NE(row, nullptr) << json;
        }
        // Looks at the contents behind the size of 3: order is kept, the number leaves a fresh
        // record at index 1, and the text "3" becomes the number 3.
        auto sample
            = JSONParser::parse(R"({"rows": [{"name": "a"}, 5, {"size": "3"}]})", std::make_shared<Sample>());
        EXPECT_EQ(sample->rows[0]->name, "a");
        EXPECT_TRUE(std::isnan(sample->rows[1]->size)) << "an element that is no object stays as created";
        EXPECT_EQ(sample->rows[2]->size, 3);
    }

    TEST(JSONParserBinding, aVectorOrRecordThatIsStillNullTakesNothing)
    {
        rt::TraceCapture capture;
        // Both fields are given well-formed content of the right shape, so what keeps them empty
        // is the missing target and not the JSON.
        auto sample = JSONParser::parse(
            R"({"absentRows": [{}], "absentInner": {"name": "x"}})", std::make_shared<Sample>());
        EXPECT_FALSE(sample->absentRows);
        EXPECT_FALSE(sample->absentInner);
        EXPECT_TRUE(capture.contains("The parameter is readonly : null"));
    }

    TEST(JSONParserBinding, untypedListsAreOverwrittenByIndexAndNeverShortened)
    {
        auto sample = std::make_shared<Sample>();
        // Longer than the first JSON list on purpose: two elements replace indexes 0 and 1, while
        // 3, 4 and 5 stay at indexes 2 to 4.
        sample->tags = { 1, 2, 3, 4, 5 };
        JSONParser::parse(R"({"tags": ["a", {"k": true}]})", sample);
        ASSERT_EQ(sample->tags.size(), 5u);
        EXPECT_EQ(sample->tags[0], "a");
        EXPECT_EQ(sample->tags[1], rt::Value::object({ { "k", true } }));
        EXPECT_EQ(sample->tags[2], 3);
        EXPECT_EQ(sample->tags[4], 5);

        // Six elements against five held: the list grows to fit. The first also shows that date
        // strings become dates inside an untyped list.
        JSONParser::parse(R"({"tags": ["\/Date(5)\/", 2, 3, 4, 5, 6]})", sample);
        ASSERT_EQ(sample->tags.size(), 6u);
        EXPECT_EQ(sample->tags[0], rt::Date(5));

        // One capture spans both calls, so the check shows that at least one of them complained,
        // without telling which. Neither null nor text empties the list, in contrast to a typed
        // vector, which null clears.
        rt::TraceCapture capture;
        JSONParser::parse(R"({"tags": null})", sample);
        JSONParser::parse(R"({"tags": "text"})", sample);
        EXPECT_EQ(sample->tags.size(), 6u);
        EXPECT_TRUE(capture.contains("The parameter tags cannot pars on Array"));
    }

    TEST(JSONParserBinding, dateFieldsTakeOnlyDates)
    {
        rt::test::ZoneGuard zone(rt::test::tehran);
        struct Case {
            char const* json;
            double time;
            bool complains;
        };
        // A malformed Date(12a) counts as a date, though an invalid one, and is stored without
        // complaint. With an offset, 09:07:02+03:30 becomes 05:37:02 UTC. Without one the string
        // stays text, so it is refused with a trace just like the number 12, and the field keeps
        // its old value.
        for (auto const& [json, time, complains] : std::initializer_list<Case> {
                 { R"({"when": "\/Date(1488693422000)\/"})", 1488693422000.0, false },
                 { R"({"when": "\/Date(12a)\/"})", rt::NaN, false },
                 { R"({"when": "2017-03-05T09:07:02+03:30"})", utcMs(2017, 3, 5, 5, 37, 2), false },
                 { R"({"when": "2017-03-05T09:07:02"})", 0, true },
                 { R"({"when": 12})", 0, true },
             }) {
            rt::TraceCapture capture;
            auto sample = std::make_shared<Sample>();
            // Sets the value that the refused cases must leave untouched; their expected time of 0
            // refers to this.
            sample->when = rt::Date(0);
            JSONParser::parse(json, sample);
            // An invalid date is expected as NaN, which EXPECT_EQ could never match, so validity
            // is tested instead.
            if (std::isnan(time))
                EXPECT_FALSE(sample->when.isValid()) << json;
            else
                EXPECT_EQ(sample->when.time(), time) << json;
            EXPECT_EQ(capture.contains("Date value is wrong : "), complains) << json;
        }
    }

    TEST(JSONParserBinding, nestedRecordsAreBoundInPlaceOrCleared)
    {
        auto sample = std::make_shared<Sample>();
        // Kept to prove identity: binding writes into the existing object rather than replacing
        // it, so other holders of that pointer see the new values.
        auto* const original = sample->inner.get();
        JSONParser::parse(R"({"inner": {"name": "n", "size": "4"}})", sample);
        EXPECT_EQ(sample->inner.get(), original);
        EXPECT_EQ(sample->inner->name, "n");
        EXPECT_EQ(sample->inner->size, 4);

        rt::TraceCapture capture;
        // A null drops the nested record itself instead of resetting its fields. After that the
        // field is in the same state as absentInner, which takes no further values.
        JSONParser::parse(R"({"inner": null})", sample);
        EXPECT_EQ(sample->inner, nullptr);
        EXPECT_TRUE(capture.contains("But the value is null"));
    }

    TEST(JSONParserBinding, readOnlyPropertiesAreLeftAlone)
    {
        rt::TraceCapture capture;
        // The read-only key comes before price, so a bound price shows that refusing one key does
        // not stop the rest.
        auto sample = JSONParser::parse(R"({"total": 99, "price": 1})", std::make_shared<Sample>());
        EXPECT_EQ(sample->total(), 7);
        EXPECT_EQ(sample->price, 1) << "the other keys still bind";
        EXPECT_TRUE(capture.contains("The parameter is readonly : Number"));
    }

    TEST(JSONParserBinding, malformedTextThrowsBeforeTouchingTheTarget)
    {
        // Covers a cut-off object, empty text, an unclosed list, a broken literal and extra text
        // after a complete value. The first one holds a valid price before the error, so a price
        // still at NaN means the whole text is parsed before binding starts.
        for (char const* text : { R"({"price": 1,)", "", "[1, 2", R"({"price": tru})", "{} x" }) {
            auto sample = std::make_shared<Sample>();
            EXPECT_THROW(JSONParser::parse(text, sample), rt::JsonError) << text;
            EXPECT_TRUE(std::isnan(sample->price)) << text;

            // The same order matters for vectors: emptying comes after a successful parse, so a
            // failure leaves the existing row in place.
            std::vector<std::shared_ptr<Inner>> rows = { std::make_shared<Inner>() };
            EXPECT_THROW(JSONParser::parse(text, rows), rt::JsonError) << text;
            EXPECT_EQ(rows.size(), 1u) << text;
        }
    }

    TEST(JSONParserBinding, theTargetItselfComesBack)
    {
        std::vector<std::shared_ptr<GetListFileContentResult>> rows
            = { std::make_shared<GetListFileContentResult>() };
        // An object is no list, so the vector is emptied, yet the caller still gets a reference to
        // its own vector and not a copy.
        auto& answer = JSONParser::parse(R"({"IdCase": 1})", rows);
        EXPECT_EQ(&answer, &rows);
        EXPECT_TRUE(rows.empty());

        // Here IdCase is numeric, unlike the text field of that name in Sample. The empty object
        // still makes a row, whose IdCase remains NaN.
        JSONParser::parse(R"([{"IdCase": 5, "Floor": "3", "Parking": true}, {}])", rows);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]->IdCase, 5);
        EXPECT_EQ(rows[0]->Floor, 3);
        EXPECT_EQ(rows[0]->Parking, "true");
        EXPECT_TRUE(std::isnan(rows[1]->IdCase));

        auto record = std::make_shared<Sample>();
        // A record wrapped in a Value is bound through the wrapper, so the shared object itself
        // changes and the same one is returned.
        EXPECT_EQ(JSONParser::parse(R"({"price": 3})", rt::Value(record)).instanceAs<Sample>(), record);
        EXPECT_EQ(record->price, 3);
        // A plain number offers nothing to bind into and comes back as it was, even though the
        // JSON is an object.
        EXPECT_EQ(JSONParser::parse(R"({"price": 3})", rt::Value(4)), rt::Value(4));
        // An untyped list as the target is also overwritten by index: 1 and 2 replace the zeros,
        // and the 9 beyond them stays.
        EXPECT_EQ(JSONParser::parse("[1, 2]", rt::Value::list({ 0, 0, 9 })), rt::Value::list({ 1, 2, 9 }));

        rt::ValueList plain = { "x" };
        EXPECT_EQ(&JSONParser::parse("[true]", plain), &plain);
        EXPECT_EQ(plain[0], true);
    }

    // Gives the same rows a place as a field, so one text can be bound both ways and the results
    // compared.
    struct SampleHolder : rt::RecordOf<SampleHolder> {
        std::vector<std::shared_ptr<Sample>> rows;
        static std::vector<rt::RecordField> recordFields()
        {
            return { rt::field("rows", &SampleHolder::rows) };
        }
    };

    // A fresh Sample as stringify writes it in Tehran.
    constexpr char const* freshRow
        = R"({"IdCase":null,"price":null,"floor":0,"count":0,"flag":false,)"
          R"("when":"1970-1-1T03:30:00+03:30","tags":[],"rows":[],"absentRows":null,)"
          R"("inner":{"name":null,"size":null},"absentInner":null,"total":7})";

    // A fresh row with one member written otherwise.
    std::string freshRowWith(std::string_view member, std::string_view replacement)
    {
        std::string row = freshRow;
        // Replaces the first occurrence, and member must occur in freshRow: a failed find yields
        // npos, on which replace throws std::out_of_range.
        return row.replace(row.find(member), member.size(), replacement);
    }

    // A list answer bound straight onto a vector comes out as the rows written here, as it does
    // bound as a field, with the same traces.
    TEST(JSONParserBinding, aTopLevelVectorBindsLikeAVectorField)
    {
        // The expected texts carry Tehran time: instant 0 is written as 03:30 with +03:30, and
        // 86400000 ms, one day later, as the same hour on 1970-1-2.
        rt::test::ZoneGuard zone(rt::test::tehran);
        struct Case {
            std::string text;
            std::string rows;
            bool isRefusedAsVector;
            bool isReadOnlyTraced; // a null record is left alone with that trace
        };
        std::string const fresh = freshRow;
        // The first case fills many kinds of field at once, and its absentInner accounts for the
        // read-only trace. In the second, {"rows": 3} is what raises the vector complaint, while
        // its row otherwise equals a fresh one. With a repeated key the last value wins, so "b"
        // replaces "a". Of the texts that are no list, null empties the vector silently; an
        // object, a number and a text empty it with a trace.
        for (auto const& [text, rows, isRefusedAsVector, isReadOnlyTraced] :
            std::vector<Case> {
                { R"([{"IdCase": 1, "tags": ["a", {"b": [1, 2]}], "rows": [{"name": "x"}, {}], "inner": {"name": "y", "size": 2},
                 "when": "\/Date(86400000)\/", "anything": [{"deep": [[1]]}], "floor": "7", "absentInner": {"name": "z"}}])",
                    R"([{"IdCase":"1","price":null,"floor":7,"count":0,"flag":false,"when":"1970-1-2T03:30:00+03:30",)"
                    R"("anything":[{"deep":[[1]]}],"tags":["a",{"b":[1,2]}],)"
                    R"("rows":[{"name":"x","size":null},{"name":null,"size":null}],"absentRows":null,)"
                    R"("inner":{"name":"y","size":2},"absentInner":null,"total":7}])",
                    false, true },
                // Elements that are no objects stay fresh rows; a number is no vector.
                { R"([1, [2, 3], {"price": "4"}, null, {"inner": null}, {"rows": 3}, "text"])",
                    "[" + fresh + "," + fresh + "," + freshRowWith(R"("price":null)", R"("price":4)") + ","
                        + fresh + ","
                        + freshRowWith(R"("inner":{"name":null,"size":null})", R"("inner":null)") + ","
                        + fresh + "," + fresh + "]",
                    true, false },
                { R"([{"IdCase": "a", "IdCase": "b"}])",
                    "[" + freshRowWith(R"("IdCase":null)", R"("IdCase":"b")") + "]", false, false },
                { "[]", "[]", false, false },
                { "null", "[]", false, false },
                { R"({"IdCase": 1})", "[]", true, false },
                { "5", "[]", true, false },
                { R"("text")", "[]", true, false },
            }) {
            auto holder = std::make_shared<SampleHolder>();
            rt::TraceCapture asField;
            // Splices the text in as a member value, so each case must be a complete JSON value by
            // itself.
            JSONParser::parse(R"({"rows": )" + text + "}", holder);

            // Starts with one row so that the cases expecting "[]" show a vector being emptied
            // rather than one that was empty from the start.
            std::vector<std::shared_ptr<Sample>> direct = { std::make_shared<Sample>() };
            rt::TraceCapture asTarget;
            JSONParser::parse(text, direct);

            // Comparing the written text checks every member of each row together, including those
            // the JSON did not mention.
            EXPECT_EQ(JSONParser::stringify(direct), rows) << text;
            EXPECT_EQ(JSONParser::stringify(holder->rows), rows) << text;
            for (auto const* trace : { &asTarget, &asField }) {
                EXPECT_EQ(trace->contains("cannot pars on Vector"), isRefusedAsVector) << text;
                EXPECT_EQ(trace->contains("The parameter is readonly : "), isReadOnlyTraced) << text;
            }
        }
    }

    TEST(JSONParserBinding, deeplyNestedListAnswersAreRefused)
    {
        // Balanced and well-formed, but 600 lists deep inside an object and an outer list, so the
        // refusal comes from depth and not from syntax. The exact limit is not pinned down here.
        std::string const deep = "[{\"anything\": " + std::string(600, '[') + std::string(600, ']') + "}]";
        std::vector<std::shared_ptr<Sample>> rows;
        EXPECT_THROW(JSONParser::parse(deep, rows), rt::JsonError);
        // The limit holds for an untyped target too, where no field table is involved.
        EXPECT_THROW(JSONParser::parse(deep, rt::Value(rt::ValueList())), rt::JsonError);
    }

    TEST(JSONParserStringReader, turnsDateStringsIntoDates)
    {
        // A zone far from +03:30 shows that a string's own offset decides the instant, not local
        // time.
        rt::test::ZoneGuard zone(rt::test::newYork);
        struct Case {
            char const* json;
            double time; // NaN: an invalid date; 0 with isText: stays text
            bool isText;
        };
        // The offset is taken off to reach UTC: 09:07:02 at -05:00 is 14:07:02. A fraction of 7
        // digits is accepted but dropped from the result, while one of 11 digits leaves the string
        // as text, as do a missing offset and trailing words.
        for (auto const& [json, time, isText] : std::initializer_list<Case> {
                 { R"("\/Date(0)\/")", 0, false },
                 { R"("\/Date(1488693422000)\/")", 1488693422000.0, false },
                 { R"("\/Date(12a)\/")", rt::NaN, false },
                 { R"("2017-03-05T09:07:02")", 0, true },
                 { R"("2017-03-05T09:07:02+03:30")", utcMs(2017, 3, 5, 5, 37, 2), false },
                 { R"("2017-03-05T09:07:02-05:00")", utcMs(2017, 3, 5, 14, 7, 2), false },
                 { R"("2017-03-05T09:07:02.1234567+03:30")", utcMs(2017, 3, 5, 5, 37, 2), false },
                 { R"("2017-03-05T09:07:02.12345678901+03:30")", 0, true },
                 { R"("2017-03-05 09:07:02 and more text")", 0, true },
             }) {
            rt::Value const value = JSONParser::read(json);
            if (isText) {
                EXPECT_TRUE(value.isText()) << json;
            } else if (std::isnan(time)) {
                // Asserts rather than expects, so that asDate is not reached on a value of another
                // kind.
                ASSERT_TRUE(value.isDate()) << json;
                EXPECT_FALSE(value.asDate().isValid()) << json;
            } else {
                ASSERT_TRUE(value.isDate()) << json;
                EXPECT_EQ(value.asDate().time(), time) << json;
            }
        }
        EXPECT_TRUE(JSONParser::read(R"([{"a": ["\/Date(3)\/"]}])")[0]["a"][0].isDate())
            << "strings at any depth";
    }

    TEST(JSONParserWriting, fieldsLeaveInTableOrderWhateverOrderTheyCameIn)
    {
        auto first = JSONParser::parse(R"({"Storage": "true", "IdCase": 12, "Picture1": "p.jpg"})",
            std::make_shared<GetListFileContentResult>());
        auto second = JSONParser::parse(R"({"Picture1": "p.jpg", "IdCase": 12, "Storage": "true"})",
            std::make_shared<GetListFileContentResult>());
        // Fields absent from the JSON are written too: unset reals and texts as null, Floor as its
        // starting 0.
        std::string const expected
            = R"({"IdCase":12,"Picture1":"p.jpg","Metraj":null,"Price1":null,"Price2":null,"Floor":0,"CountBed":null,"Parking":null,"Elevator":null,"Storage":"true"})";
        EXPECT_EQ(JSONParser::stringify(rt::Value(first)), expected);
        EXPECT_EQ(JSONParser::stringify(rt::Value(second)), expected);

        std::vector<std::shared_ptr<GetListFileContentResult>> rows = { first, second };
        EXPECT_EQ(JSONParser::stringify(rows), "[" + expected + "," + expected + "]");
        // JSON has no spelling for NaN or infinity, so both leave as null.
        EXPECT_EQ(JSONParser::stringify(rt::Value(rt::Value::list({ rt::NaN, INFINITY, "a" }))),
            R"([null,null,"a"])");
    }

    TEST(JSONParserWriting, datesLeaveAsServiceStringsEastOfUtcOnly)
    {
        double const instant = utcMs(2017, 3, 5, 5, 37, 2);
        struct Case {
            char const* zone;
            char const* written;
        };
        // One instant in three zones. Month and day are written without padding, the time with it.
        // UTC itself also takes the service form, with its offset written as -00:00; New York,
        // west of it, gets the general date text instead.
        for (auto const& [zoneName, written] : std::initializer_list<Case> {
                 { rt::test::tehran, "2017-3-5T09:07:02+03:30" },
                 { rt::test::utc, "2017-3-5T05:37:02-00:00" },
                 { rt::test::newYork, "Sun Mar 5 00:37:02 GMT-0500 2017" },
             }) {
            // Must be in place before the parse, because the text stored in IdCase is formed in
            // the zone current at binding and stringify then runs in the same zone.
            rt::test::ZoneGuard zone(zoneName);
            auto sample
                = JSONParser::parse(R"({"IdCase": "2017-03-05T09:07:02+03:30"})", std::make_shared<Sample>());
            sample->when = rt::Date(instant);
            EXPECT_EQ(sample->IdCase, rt::Date(instant).toString())
                << "a date bound into text holds its text form";
            std::string const text = JSONParser::stringify(rt::Value(sample));
            std::string const quoted = std::string("\"") + written + "\"";
            // IdCase holds text, not a date, yet the same written form is expected as for when. So
            // stringify also converts text that has the date's toString form.
            EXPECT_NE(text.find("\"IdCase\":" + quoted), std::string::npos) << zoneName << ": " << text;
            EXPECT_NE(text.find("\"when\":" + quoted), std::string::npos) << zoneName << ": " << text;
        }
    }

    TEST(JSONParserWriting, replacesTheDateMarkers)
    {
        auto sample = std::make_shared<Sample>();
        // The digits sit between a begin and an end marker. On writing, the markers give way to
        // the Date wrapper with escaped slashes, the same form the reading tests take as input.
        sample->IdCase
            = "myDateQRTDateMineMineQRTalvinMineDateBegin(5myDateQRTDateMineMineQRTalvinMineDateEnd)";
        EXPECT_NE(
            JSONParser::stringify(rt::Value(sample)).find(R"("IdCase":"\/Date(5)\/")"), std::string::npos);
    }

    TEST(JSONParserWriting, makeCopyGivesAnEqualNewRecord)
    {
        auto original = JSONParser::parse(
            R"({"IdCase": 3, "Picture1": "a", "Floor": 2})", std::make_shared<GetListFileContentResult>());
        rt::TraceCapture capture;
        auto copy = JSONParser::makeCopy(original);
        // Compares the pointers, so this proves a separate object; the fields are checked one by
        // one below.
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->IdCase, 3);
        EXPECT_EQ(copy->Picture1, "a");
        EXPECT_EQ(copy->Floor, 2);
        // The copy is therefore not exact: a NaN in the original comes out as 0, and code that
        // tests for unset values will see a difference.
        EXPECT_EQ(copy->Metraj, 0) << "an unset real is written as null, which binds as 0";
        EXPECT_TRUE(capture.contains("Clone created by JSONParser"));
    }

}
}
