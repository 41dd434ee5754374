/*
 * Checks the rules that turn a field's name, check type and value into an error code, and the
 * table that remembers the result per name. chekError looks the value up, enters its code and says
 * whether it failed; codeOf gives the code alone, and getError lists the failed entries with their
 * messages. Table, placing order and ignore list are shared by all instances for one run, so the
 * tests start from the fixture's fresh run. The address rules of EmailValidation are tested on
 * their own.
 */
#include "src/screens/components/ErrorManager.h"
#include "src/screens/components/EmailValidation.h"

#include "tests/support/AppContextFixture.h"

#include "platform/core/Number.h"

#include <gtest/gtest.h>

namespace app {
namespace {

    using ErrorManagerTest = test::AppContextFixture;

    // One row of the rule table. The code depends on name and type together, as some rules look at
    // the name, and an undefined value stands for a field missing from the values.
    struct CheckCase {
        char const* what;
        char const* name;
        std::string_view type;
        rt::Value value;
        int code;
    };

    // Every check type with an empty, a bad and a good value; the names are not ignored.
    TEST_F(ErrorManagerTest, checksEachTypeWithEmptyBadAndGoodValues)
    {
        // Empty means "", null, undefined or an empty list; NaN, 0 and false count as given. A
        // mobile text needs 11 to 15 digits, so 10 and 16 fail, and blanks around it are dropped.
        // An empty price gives a code of its own under the name Price2, whereas an empty password
        // gives passwordId under whichever name. An ignored name passes even with a bad value.
        CheckCase const cases[] = {
            { "no type, empty text", "Metraj", {}, "", ErrorManager::filedEmptyId },
            { "no type, null", "Metraj", {}, rt::Value::null(), ErrorManager::filedEmptyId },
            { "no type, absent", "Metraj", {}, rt::Value(), ErrorManager::filedEmptyId },
            { "no type, text", "Metraj", {}, "abc", ErrorManager::noErrorId },
            { "no type, NaN is not empty", "Metraj", {}, rt::NaN, ErrorManager::noErrorId },
            { "no type, 0 is not empty", "Metraj", {}, 0, ErrorManager::noErrorId },
            { "no type, false is not empty", "Metraj", {}, false, ErrorManager::noErrorId },
            { "no type, empty list", "Metraj", {}, rt::ValueList {}, ErrorManager::filedEmptyId },
            { "mobile, empty", "Mobile", ErrorManager::MOBILE, "", ErrorManager::filedEmptyId },
            { "mobile, 10 digits", "Mobile", ErrorManager::MOBILE, "0912345678", ErrorManager::mobileId },
            { "mobile, 11 digits", "Mobile", ErrorManager::MOBILE, "09123456789", ErrorManager::noErrorId },
            { "mobile, 15 digits", "Mobile", ErrorManager::MOBILE, "091234567890123",
                ErrorManager::noErrorId },
            { "mobile, 16 digits", "Mobile", ErrorManager::MOBILE, "0912345678901234",
                ErrorManager::mobileId },
            { "mobile, hyphen", "Mobile", ErrorManager::MOBILE, "0912-3456789", ErrorManager::mobileId },
            { "mobile, blanks around", "Mobile", ErrorManager::MOBILE, " 09123456789 ",
                ErrorManager::noErrorId },
            { "mobile, a number", "Mobile", ErrorManager::MOBILE, 9123, ErrorManager::noErrorId },
            { "tel, empty", "Mobile", ErrorManager::TEL, "", ErrorManager::filedEmptyId },
            { "tel, short", "Mobile", ErrorManager::TEL, "021", ErrorManager::telId },
            { "tel, good", "Mobile", ErrorManager::TEL, "02112345678", ErrorManager::noErrorId },
            { "email, empty", "Contact", ErrorManager::EMAIL, "", ErrorManager::filedEmptyId },
            { "email, bad", "Contact", ErrorManager::EMAIL, "ab@c.com", ErrorManager::emailId },
            { "email, good", "Contact", ErrorManager::EMAIL, "ali.r@mail.ir", ErrorManager::noErrorId },
            { "price, empty", "Price1", ErrorManager::PRICE, "", ErrorManager::filedEmptyId },
            { "price, letter", "Price1", ErrorManager::PRICE, "12a00", ErrorManager::priceId },
            { "price, digits", "Price1", ErrorManager::PRICE, "2500000", ErrorManager::noErrorId },
            { "price2, empty", "Price2", ErrorManager::PRICE, "", ErrorManager::pric2 },
            { "price2, letter", "Price2", ErrorManager::PRICE, "x", ErrorManager::priceId },
            { "password, empty", "Password", ErrorManager::PASSWORD, "", ErrorManager::passwordId },
            { "password, any name", "Metraj", ErrorManager::PASSWORD, rt::Value::null(),
                ErrorManager::passwordId },
            { "password, given", "Password", ErrorManager::PASSWORD, "x", ErrorManager::noErrorId },
            { "username, empty", "UserName", ErrorManager::USERNAME, "", ErrorManager::userNameId },
            { "username, given", "UserName", ErrorManager::USERNAME, "ali", ErrorManager::noErrorId },
            { "price2 type has no rule", "Metraj", ErrorManager::PRICE2, "x", ErrorManager::noErrorId },
            { "ignored name", "EmailAddress", ErrorManager::EMAIL, "no address", ErrorManager::noErrorId },
            { "ignored name, empty", "Lat", {}, rt::Value::null(), ErrorManager::noErrorId },
        };
        // One instance serves all rows, which is fine because a new check of a name replaces its
        // earlier entry.
        ErrorManager errors;
        for (auto const& c : cases) {
            rt::ValueObject values;
            // Leaves the key out altogether for the absent row, so that the lookup itself comes
            // back with nothing.
            if (!c.value.isUndefined())
                values.set(c.name, c.value);
            // The answer is true exactly when the code is not 0, the value of noErrorId.
            EXPECT_EQ(errors.chekError(&values, c.name, c.type), c.code != 0) << c.what;
            // The same row must give the same code without any lookup or table entry.
            EXPECT_EQ(ErrorManager::codeOf(c.value, c.name, c.type), c.code) << c.what;
        }
    }

    TEST_F(ErrorManagerTest, givesEachCodeItsPersianMessage)
    {
        // Codes without a fault to report have texts as well: noErrorId has a full sentence and
        // dateId an empty one.
        std::pair<int, char const*> const messages[] = {
            { ErrorManager::noErrorId, "هیچ خطایی در سیستم رخ نداده است" },
            { ErrorManager::mobileId, "شماره تلفن همراه اشتباه می باشد" },
            { ErrorManager::emailId, "ایمیل وارد شده صحیح نمی باشد" },
            { ErrorManager::telId, "شماره تلفن وارد شده صحیح نمی باشد" },
            { ErrorManager::priceId, "مبلغ وارد شده صحیح نمی باشد" },
            { ErrorManager::dateId, "" },
            { ErrorManager::filedEmptyId, "لطفا تمام موارد خواسته شده را تکمیل نمایید" },
            { ErrorManager::passwordId, "لطفا رمز عبور خود را وارد نمایید" },
            { ErrorManager::userNameId, "لطفا نام کاربری خود را وارد نمایید" },
            { ErrorManager::pric2, "لطفا مبلغ رهن را وارد نمایید" },
        };
        ErrorManager errors;
        for (auto const& [code, message] : messages)
            EXPECT_EQ(errors.message(code), message) << code;
    }

    TEST_F(ErrorManagerTest, listsOnlyFailedChecksAndForgetsNothingUntilCheckedAgain)
    {
        ErrorManager errors;
        rt::ValueObject values;
        values.set("Mobile", "123");
        errors.chekError(&values, "Mobile", ErrorManager::MOBILE);
        // Metraj was never set in the values, so it is checked as missing and gets the code for an
        // empty field.
        errors.chekError(&values, "Metraj", {});
        // Null in place of the values works like an object without the key: Price2 counts as empty
        // and gets code 9.
        errors.chekError(nullptr, "Price2", ErrorManager::PRICE);
        // No field was placed here, so the list follows the order of the checks: Mobile, Metraj,
        // Price2.
        EXPECT_EQ(errors.getError(),
            (std::vector<ErrorItem> {
                { 1, errors.message(1) }, { 6, errors.message(6) }, { 9, errors.message(9) } }));

        values.set("Metraj", "120");
        // Passing the check turns the entry into noErrorId, and getError then leaves it out;
        // Mobile and Price2 remain.
        errors.chekError(&values, "Metraj", {});
        EXPECT_EQ(errors.getError().size(), 2u);
        // Another instance sees the same table of the run.
        EXPECT_EQ(ErrorManager().getError().size(), 2u);

        // Empties the shared table, and with it the errors that every other instance would list.
        errors.resetData();
        EXPECT_TRUE(ErrorManager::table().empty());
    }

    TEST_F(ErrorManagerTest, listsErrorsInTheOrderTheFieldsWerePlaced)
    {
        // Fixes the order of the form before a single check runs. The checks below come in another
        // order on purpose.
        for (auto const* name : { "Metraj", "CountBed", "Price1" })
            ErrorManager::placeField(name);
        ErrorManager errors;
        rt::ValueObject values;
        values.set("Price1", "x");
        errors.chekError(&values, "Price1", ErrorManager::PRICE);
        // Mobile is neither placed nor among the values, so it fails as empty and has no place to
        // be sorted by.
        errors.chekError(&values, "Mobile", ErrorManager::MOBILE);
        errors.chekError(&values, "CountBed", {});
        errors.chekError(&values, "Metraj", {});
        // Checked as Price1, Mobile, CountBed, Metraj; listed as Metraj, CountBed, Price1, Mobile.
        // The price code at index 2 shows that the sorting took place, since the other three codes
        // are alike.
        auto const list = errors.getError();
        ASSERT_EQ(list.size(), 4u);
        // Placed fields first, in their order; then the unplaced one.
        EXPECT_EQ(list[0].id, ErrorManager::filedEmptyId);
        EXPECT_EQ(list[1].id, ErrorManager::filedEmptyId);
        EXPECT_EQ(list[2].id, ErrorManager::priceId);
        EXPECT_EQ(list[3].id, ErrorManager::filedEmptyId);
        // Sorting works on the returned list, so the table still begins with the first name
        // checked.
        EXPECT_EQ(ErrorManager::table().front().first, "Price1");
    }

    TEST_F(ErrorManagerTest, startsEachRunWithTheDefaultIgnoreList)
    {
        auto const& names = ErrorManager::defaultIgnoreList();
        // The size and both ends pin the list down: adding, dropping or moving a name there
        // changes which fields a form requires.
        EXPECT_EQ(names.size(), 49u);
        EXPECT_EQ(names.front(), "TelUser");
        EXPECT_EQ(names.back(), "Age");
        // ignoreList returns a reference to the list in use, so this assignment replaces it for
        // all checks that follow. Metraj is then excused and Age, no longer listed, is required.
        ErrorManager::ignoreList() = { "Metraj" };
        EXPECT_EQ(ErrorManager::codeOf("", "Metraj", {}), ErrorManager::noErrorId);
        EXPECT_EQ(ErrorManager::codeOf("", "Age", {}), ErrorManager::filedEmptyId);
        // A new run must bring the default list back, or the change above would leak into later
        // runs.
        restart();
        EXPECT_EQ(ErrorManager::ignoreList(), names);
    }

    TEST(EmailValidationTest, acceptsAndRefusesAddresses)
    {
        std::pair<char const*, bool> const cases[] = {
            { "ali@mail.com", true },
            { "Ali.Reza@Mail.CO", true },
            { "a-b_c@x-y.z.ir", true },
            { "ab@cd..com", true },
            { "ab@cd.e1.ir", true },
            { "a@mail.com", false },
            { "ab@c.com", false },
            { "ab@mail.c", false },
            { "ab@mail.c1", false },
            { "1ab@mail.com", false },
            { "ab@@mail.com", false },
            { "ab mail@x.com", false },
            { "ab@mail", false },
            { "ab@.mail.com", false },
            { "علی@mail.com", false },
            { "", false },
        };
        for (auto const& [address, good] : cases)
            EXPECT_EQ(EmailValidation::check(std::string_view(address)), good) << address;
    }

    TEST(EmailValidationTest, acceptsEmptyOrNullOnlyWhenAsked)
    {
        EXPECT_FALSE(EmailValidation::check(rt::Value::null()));
        EXPECT_FALSE(EmailValidation::check(rt::Value("")));
        EXPECT_TRUE(EmailValidation::check(rt::Value::null(), { .allowEmpty = true }));
        EXPECT_TRUE(EmailValidation::check(rt::Value(""), { .allowEmpty = true }));
        // allowEmpty excuses null and "" only; a text that is there still has to be an address.
        EXPECT_FALSE(EmailValidation::check(rt::Value("x"), { .allowEmpty = true }));
    }

}
}
