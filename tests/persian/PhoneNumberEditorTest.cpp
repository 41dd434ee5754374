/*
 * Runs typed phone numbers through one cleaning function, which returns either the international
 * form or the text "false", and checks the trace messages that go with two refusals.
 */
#include "src/persian/PhoneNumberEditor.h"

#include "platform/core/Trace.h"

#include <gtest/gtest.h>

using app::PhoneNumberEditor;

TEST(PhoneNumberEditor, bringsMobileNumbersToInternationalForm)
{
    struct Case {
        char const* typed;
        char const* expected;
    };
    // A leading 0, 98, +98, 098 or 0098 all end up as 0098, and digits in either Persian or Arabic
    // form are read as ASCII. A number starting with 9 needs eleven digits here, so ten are
    // refused. A number under another country code passes unchanged.
    const Case cases[] = {
        { "09121234567", "00989121234567" },
        { "989121234567", "00989121234567" },
        { "+989121234567", "00989121234567" },
        { "00989121234567", "00989121234567" },
        { "0989121234567", "00989121234567" },
        { "\u06F0\u06F9\u06F1\u06F2\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7", "00989121234567" },
        { "\u0660\u0669\u0661\u0662\u0661\u0662\u0663\u0664\u0665\u0666\u0667", "00989121234567" },
        { "0044123456789", "0044123456789" },
        { "91212345678", "009891212345678" },
        { "9121234567", "false" },
        { "0912 123 4567", "false" },
        { "02112345678", "false" },
        { "00012345678", "false" },
        { "009891212345", "false" },
        { "0981234567890", "false" },
        { "81212345678", "false" },
        { "0912123456a", "false" },
    };
    for (Case const& one : cases)
        EXPECT_EQ(PhoneNumberEditor::clearPhoneNumber(one.typed), one.expected) << one.typed;
}

TEST(PhoneNumberEditor, tracesWhyANumberIsRefused)
{
    rt::TraceCapture capture;
    EXPECT_EQ(PhoneNumberEditor::clearPhoneNumber("0912"), "false");
    EXPECT_TRUE(capture.contains("The number is to short"));
    // The same capture serves both refusals; their messages differ, so the first cannot satisfy
    // the second check.
    EXPECT_EQ(PhoneNumberEditor::clearPhoneNumber("0912-123-4567"), "false");
    EXPECT_TRUE(capture.contains("this is not a number"));
}
