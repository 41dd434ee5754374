#pragma once

#include "src/screens/components/ErrorItem.h"

#include "platform/core/Value.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The checks of the form fields and the run's table of their outcomes: field name to error
// code, 0 while the field's latest check passed. The table lists its errors in the form's
// field order (the order in which the fields were placed), so the first error is always the
// same one.
class ErrorManager {
public:
    // Check types.
    static constexpr std::string_view MOBILE = "MOBILE";
    static constexpr std::string_view TEL = "TEL";
    static constexpr std::string_view EMAIL = "EMAIL";
    static constexpr std::string_view PRICE = "PRICE";
    static constexpr std::string_view PASSWORD = "PASSWORD";
    static constexpr std::string_view USERNAME = "USERNAME";
    static constexpr std::string_view PRICE2 = "PRICE2";

    // Error codes.
    static constexpr int noErrorId = 0;
    static constexpr int mobileId = 1;
    static constexpr int emailId = 2;
    static constexpr int telId = 3;
    static constexpr int priceId = 4;
    static constexpr int dateId = 5;
    static constexpr int filedEmptyId = 6;
    static constexpr int passwordId = 7;
    static constexpr int userNameId = 8;
    static constexpr int pric2 = 9;

    // A phone number's length in characters.
    static constexpr std::size_t shortestPhone = 11;
    static constexpr std::size_t longestPhone = 15;

    ErrorManager();

    // Checks the value under the name in the object (null: no object), records the code and
    // answers true when the check failed.
    bool chekError(rt::ValueObject const* catcherObject, std::string const& name, std::string_view type);
    // The same for a value at hand; an absent value is undefined.
    bool chekValue(rt::Value const& value, std::string const& name, std::string_view type);
    // The errors of the table in the form's field order, each with this instance's message.
    std::vector<ErrorItem> getError() const;
    // Empties the run's error table and this instance's messages.
    void resetData();
    std::string message(int code) const;

    // The code of a value under a name, 0 when it passes; no table is touched.
    static int codeOf(rt::Value const& value, std::string const& name, std::string_view type);
    // Names never in error. The run starts with the default list; the form replaces it.
    static std::vector<std::string>& ignoreList();
    static std::vector<std::string> const& defaultIgnoreList();
    // Gives the name its place in the form's field order, once per run.
    static void placeField(std::string const& name);
    // The run's error table in the order the names were first checked.
    static std::vector<std::pair<std::string, int>> const& table();

private:
    std::map<int, std::string> m_messages;
};

}
