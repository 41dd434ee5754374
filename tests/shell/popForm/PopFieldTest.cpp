/*
 * Checks how dialog fields turn typed or preset text into the values a dialog answers. Two plain
 * tests call the static date and time readers and compare the results as text. The dialog tests
 * open a shell through DialogRun, fill a PopMenuFields, show it with PopMenu1 and let ticks pass
 * before they reach into the layout. Answers arrive in the PopMenuEvent handed to the callback, so
 * a test takes the field values out during that call and compares them afterwards.
 */
#include "tests/shell/popForm/DialogRun.h"

#include "src/persian/UnicodeStatic.h"
#include "src/shell/popForm/PopField.h"
#include "src/shell/popForm/PopFieldDate.h"
#include "src/shell/popForm/PopFieldTime.h"

#include "platform/core/Trace.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/StageTextLayer.h"
#include "platform/io/LocalStores.h"

#include "tests/support/ZoneGuard.h"

namespace app::test {

namespace {

    // Writes the date in local time, so callers fix the zone first or the text would depend on the
    // machine. Months count from zero, hence the added one. An empty optional becomes "none",
    // which lets failed reads share one table with good ones.
    std::string day(std::optional<rt::Date> const& date)
    {
        if (!date)
            return "none";
        auto f = date->localFields();
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", int(f.year), int(f.month) + 1,
            int(f.day), int(f.hours), int(f.minutes));
        return text;
    }

    TEST(PopFieldDate, readsJalaliAndGregorianDatesByTheYear)
    {
        rt::test::ZoneGuard zone("UTC");
        struct Case {
            char const *year, *month, *day, *expected;
        };
        // The year picks the calendar: 98 is read as Jalali 1398, whose first day is 2019-03-21,
        // while 2020 stays Gregorian. Overflow differs too. Gregorian 31 February 2020 rolls over
        // the month's 29 days to 2 March, but a Jalali month 13 or day 32 gives none. 1399/12/30
        // is valid because 1399 is a leap year.
        Case const cases[] = {
            { "98", "1", "1", "2019-03-21 00:00" },
            { "1399", "12", "30", "2021-03-20 00:00" },
            { "1500", "1", "1", "1500-01-01 00:00" },
            { "1600", "1", "1", "none" },
            { "2100", "12", "31", "2100-12-31 00:00" },
            { "2101", "1", "1", "none" },
            { "2020", "2", "31", "2020-03-02 00:00" },
            { "yyyy", "mm", "dd", "none" },
            { "1399", "", "1", "none" },
            { "1399", "13", "1", "none" },
            { "1399", "1", "32", "none" },
        };
        for (auto const& test : cases)
            EXPECT_EQ(day(PopFieldDate::readDate(test.year, test.month, test.day)), test.expected)
                << test.year << "/" << test.month << "/" << test.day;
    }

    TEST(PopFieldTime, readsTodayAtTheTimeWithBothEndsAccepted)
    {
        rt::test::ZoneGuard zone("UTC");
        // Month 4 is May, as months count from zero, so the expected texts say 05. Only the day of
        // this moment is kept; its hour 15 must not show in any result.
        rt::Date now = rt::Date::fromLocal({ .year = 2024, .month = 4, .day = 10, .hours = 15 });
        // Hour 24 and minute 60 are accepted and carry over: 24:00 becomes midnight of the 11th
        // and 10:60 becomes 11:00. Hour 25 lies past that end and gives none.
        EXPECT_EQ(day(PopFieldTime::readTime("24", "0", now)), "2024-05-11 00:00");
        EXPECT_EQ(day(PopFieldTime::readTime("10", "60", now)), "2024-05-10 11:00");
        EXPECT_EQ(day(PopFieldTime::readTime("9", "5", now)), "2024-05-10 09:05");
        EXPECT_EQ(day(PopFieldTime::readTime("25", "0", now)), "none");
        EXPECT_EQ(day(PopFieldTime::readTime("hh", "mm", now)), "none");
    }

    // Each kind of field answers under its tag: text, number, phone, password, a cycling list
    // and a date, through the layout of a real dialog.
    TEST_F(DialogRun, everyKindOfFieldAnswersItsValue)
    {
        rt::test::ZoneGuard zone("UTC");
        open();
        PopMenuFields fields;
        fields.addField("name", { .defaultText = "علی" });
        fields.addField("rooms", { .defaultText = "3", .keyboard = "number" });
        // A valid phone number is answered in international form: 09121234567 loses its leading 0
        // and gains 0098. Text that is no number stays as typed.
        fields.addPhoneField("good", { .defaultText = "09121234567" });
        fields.addPhoneField("bad", { .defaultText = "12ab" });
        fields.addField("pass", { .defaultText = "s3cret", .password = true });
        // The list is passed by reference and rewritten in place, so it has to be a named
        // variable. The default, 3, is its last value, which prepares the wrap tested below.
        rt::ValueList values { 1, 2, 3 };
        fields.addBooleanField("count", values, 3);
        EXPECT_EQ(values, (rt::ValueList { "1", "2", "3" })) << "the caller's values become texts";
        fields.addDateField("when", { .date = rt::Date::fromLocal({ .year = 2020, .month = 0, .day = 5 }) });
        fields.addTimeField("at");
        // Stays empty until the callback runs, so a tap that reaches no button stops the test at
        // the assertion.
        std::optional<rt::ValueObject> answer;
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", fields, std::vector<PopMenuEntry> { "OK" }), 0,
            [&answer](PopMenuEvent& event) { answer = event.field; });
        ticks(10);
        auto const& shown = first().layout().getFields();
        ASSERT_EQ(shown.size(), 8u);
        // A tap on the list field steps to the next value, wrapping from the last.
        scrollToTheEnd(first());
        // Fields keep the order they were added in, so index 5 is the cycling list. It starts at
        // 3, and one tap wraps it to 1, the value expected in the answer.
        tapOn(*shown[5]);
        tapButton(first(), 0);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get("name"), rt::Value("علی"));
        EXPECT_EQ(answer->get("rooms"), rt::Value("3"));
        EXPECT_EQ(answer->get("good"), rt::Value("00989121234567"));
        EXPECT_EQ(answer->get("bad"), rt::Value("12ab")) << "no valid number: the typed text";
        EXPECT_EQ(answer->get("pass"), rt::Value("s3cret"));
        EXPECT_EQ(answer->get("count"), rt::Value("1"));
        EXPECT_EQ(day(answer->get("when").asDate()), "2020-01-05 00:00");
        EXPECT_TRUE(answer->get("at").isNull()) << "an untouched time reads as none";
    }

    TEST_F(DialogRun, aPasswordIsAlwaysMaskedAndNeverShapedCachedOrTraced)
    {
        open();
        PopMenuFields fields;
        fields.addField("pass", { .password = true });
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", fields, std::vector<PopMenuEntry> { back() }));
        ticks(10);
        auto& field = static_cast<PopField&>(*first().layout().getFields().at(0));
        EXPECT_TRUE(field.textField()->displayAsPassword());
        // Capturing starts before the keyboard opens, so the lines cover activation, typing and
        // the loss of focus.
        rt::TraceCapture trace;
        field.activateKeyBoard();
        auto* overlay = AppContext::current().device().textInput().focused();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isPassword());
        backend().type("رمز-zx81");
        AppContext::current().device().textInput().clearFocus();
        ticks(2);
        EXPECT_EQ(field.text(), "رمز-zx81");
        // The display copy is the last child beside the field. The cast gives null for any other
        // kind of object, so it is checked before use.
        auto* copy = field.textField()->parent()->children().back().get();
        auto* shownCopy = dynamic_cast<rt::TextField*>(copy);
        ASSERT_NE(shownCopy, nullptr);
        EXPECT_TRUE(shownCopy->displayAsPassword());
        EXPECT_EQ(shownCopy->text(), "رمز-zx81") << "kept as typed, never shaped";
        for (auto const& line : trace.lines())
            EXPECT_EQ(line.find("zx81"), std::string::npos) << line;
        // Pending writes must be on disk before the folder is walked, or a stored password would
        // go unnoticed.
        ASSERT_TRUE(AppContext::current().stores().flushAll());
        for (auto const& entry : std::filesystem::recursive_directory_iterator(m_folder / "stores")) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path());
            std::string stored((std::istreambuf_iterator<char>(file)), {});
            EXPECT_EQ(stored.find("zx81"), std::string::npos) << entry.path();
        }
    }

    TEST_F(DialogRun, anEditableFieldAskedForNoLinesGetsOneAndAReadOnlyOneGrowsWithItsText)
    {
        open();
        PopMenuFields fields;
        fields.addField("edit", { .lines = 0 });
        // 400 letters plus a Persian phrase cannot fit on one line, so growth with the text shows
        // in both the multiline flag and the height.
        fields.addField(
            "read", { .defaultText = std::string(400, 'x') + " متن فارسی", .editable = false, .lines = 0 });
        PopMenu1::popUp("", std::nullopt, PopMenuContent("", fields, std::vector<PopMenuEntry> { back() }));
        ticks(10);
        auto const& shown = first().layout().getFields();
        auto& edit = static_cast<PopField&>(*shown.at(0));
        auto& read = static_cast<PopField&>(*shown.at(1));
        EXPECT_FALSE(edit.textField()->isMultiline());
        EXPECT_TRUE(read.textField()->isMultiline());
        EXPECT_GT(read.textField()->fieldHeight(), 100);
        // The height follows the text with a fixed 10 units on top, not a count of lines.
        EXPECT_EQ(read.textField()->fieldHeight(), read.textField()->textHeight() + 10);
    }

}

}
