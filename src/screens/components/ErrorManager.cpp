/*
 * Turns a field's value into an error code and keeps the latest code for each name in the shared
 * form state. chekError looks the value up and passes it to chekValue, which asks codeOf and
 * records the answer. getError then sorts a copy of that table by the order in which fields were
 * placed and adds the messages. Codes are common to the run, but messages belong to each instance.
 */
#include "src/screens/components/ErrorManager.h"

#include "src/screens/components/EmailValidation.h"
#include "src/screens/support/FormState.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

    template <typename Entry> auto findName(std::vector<Entry>& entries, std::string const& name)
    {
        return std::ranges::find(entries, name, &Entry::first);
    }

    bool contains(std::vector<std::string> const& names, std::string const& name)
    {
        return std::ranges::find(names, name) != names.end();
    }

    bool isIgnored(std::string const& name) { return contains(FormState::current().ignoreList, name); }

    // An empty text form: null, absent, the empty text, or a list of nothing but empty texts.
    bool isEmpty(rt::Value const& value)
    {
        if (value.isText())
            return value.asText().empty();
        return value.isNullish() || value.toText().empty();
    }

    bool readsAsNumber(rt::Value const& value) { return !std::isnan(value.toNumber()); }

    // Length counts only for text: ten digits fail and eleven pass. A value that is already a
    // number passes whatever its size.
    bool isPhoneNumber(rt::Value const& value)
    {
        if (!readsAsNumber(value))
            return false;
        if (!value.isText())
            return true;
        auto const length = rt::Utf8::countCodePoints(value.asText());
        return length >= ErrorManager::shortestPhone && length <= ErrorManager::longestPhone;
    }

    // The type is tested before the name, so a "Price2" field checked as PASSWORD reports
    // passwordId. "Price2" is recognised by its field name, not by a check type.
    int emptyCode(std::string const& name, std::string_view type)
    {
        if (type == ErrorManager::PASSWORD)
            return ErrorManager::passwordId;
        if (type == ErrorManager::USERNAME)
            return ErrorManager::userNameId;
        if (name == "Price2")
            return ErrorManager::pric2;
        return ErrorManager::filedEmptyId;
    }

    // Overwriting in place keeps one entry for each name, at the position of its first check;
    // getError relies on that order for ties.
    void record(std::string const& name, int code)
    {
        auto& table = FormState::current().errorTable;
        if (auto entry = findName(table, name); entry != table.end())
            entry->second = code;
        else
            table.emplace_back(name, code);
    }

}

ErrorManager::ErrorManager()
    : m_messages {
        { noErrorId, "هیچ خطایی در سیستم رخ نداده است" },
        { mobileId, "شماره تلفن همراه اشتباه می باشد" },
        { emailId, "ایمیل وارد شده صحیح نمی باشد" },
        { telId, "شماره تلفن وارد شده صحیح نمی باشد" },
        { priceId, "مبلغ وارد شده صحیح نمی باشد" },
        { filedEmptyId, "لطفا تمام موارد خواسته شده را تکمیل نمایید" },
        { passwordId, "لطفا رمز عبور خود را وارد نمایید" },
        { userNameId, "لطفا نام کاربری خود را وارد نمایید" },
        { pric2, "لطفا مبلغ رهن را وارد نمایید" },
    }
{
}

// Lat and Lon are in this list, so under it a map position raises no error. Price2 is not, so an
// empty one gives pric2.
std::vector<std::string> const& ErrorManager::defaultIgnoreList()
{
    static std::vector<std::string> const names { "TelUser", "Anten", "Camera", "CaseSide", "Comment",
        "Confine", "CountFloor", "CountPoint", "CountUnit", "Door", "Family", "Elevator", "Fire", "Furned",
        "Garmayesh", "Gas", "IPhone", "IdAgency", "IdCity", "IdRange", "IdState", "IdUsers", "KindCabinet",
        "KindKitchen", "KindRoof", "Loby", "Masahat", "EmailAddress", "Nama", "Negahban", "Parking", "Pasio",
        "Pele", "Pic", "Point", "Pool", "Sarmayesh", "Shomineh", "Shooting", "Sona", "Storage", "Takhlie",
        "Tel", "Unit", "Windows", "kindService", "Lat", "Lon", "Age" };
    return names;
}

std::vector<std::string>& ErrorManager::ignoreList() { return FormState::current().ignoreList; }

int ErrorManager::codeOf(rt::Value const& value, std::string const& name, std::string_view type)
{
    // Ignoring comes first and covers malformed values as well as empty ones: with "EmailAddress"
    // ignored, "abc" checked as EMAIL gives 0.
    if (isIgnored(name))
        return noErrorId;
    // Emptiness is settled before the format, so a missing phone number asks for completion
    // instead of being called wrong.
    if (isEmpty(value))
        return emptyCode(name, type);
    if (type == MOBILE)
        return isPhoneNumber(value) ? noErrorId : mobileId;
    if (type == TEL)
        return isPhoneNumber(value) ? noErrorId : telId;
    if (type == EMAIL)
        return EmailValidation::check(value, { .allowEmpty = true }) ? noErrorId : emailId;
    if (type == PRICE)
        return readsAsNumber(value) ? noErrorId : priceId;
    // The remaining types, PASSWORD and USERNAME among them, ask only that the value is not empty.
    return noErrorId;
}

bool ErrorManager::chekError(
    rt::ValueObject const* catcherObject, std::string const& name, std::string_view type)
{
    // A null object and a missing name both become undefined, which counts as empty.
    rt::Value const* value = catcherObject ? catcherObject->find(name) : nullptr;
    return chekValue(value ? *value : rt::Value(), name, type);
}

bool ErrorManager::chekValue(rt::Value const& value, std::string const& name, std::string_view type)
{
    int const code = codeOf(value, name, type);
    // Passing is recorded too; the 0 replaces the code of an earlier failure.
    record(name, code);
    return code != noErrorId;
}

std::vector<std::pair<std::string, int>> const& ErrorManager::table()
{
    return FormState::current().errorTable;
}

void ErrorManager::placeField(std::string const& name)
{
    auto& order = FormState::current().fieldOrder;
    // The first placing wins, so a field built again under the same name keeps its rank.
    if (!contains(order, name))
        order.push_back(name);
}

std::vector<ErrorItem> ErrorManager::getError() const
{
    auto const& state = FormState::current();
    // A name that was never placed gets the list's size as its rank and so sorts behind the placed
    // ones. With order A, B and table X, B, A the ranks are 2, 1, 0 and the result is A, B, X.
    auto const rank = [&state](std::string const& name) {
        return std::ranges::find(state.fieldOrder, name) - state.fieldOrder.begin();
    };
    // A stable sort keeps names the form never placed in the order they were first checked.
    auto entries = state.errorTable;
    std::ranges::stable_sort(entries, {}, [&rank](auto const& entry) { return rank(entry.first); });
    std::vector<ErrorItem> errors;
    for (auto const& [name, code] : entries) {
        if (code != noErrorId)
            errors.push_back({ code, message(code) });
    }
    return errors;
}

// The table is cleared for the whole run, the messages for this instance alone, whose message()
// then returns empty texts. Field order, ignore list and error flags stay.
void ErrorManager::resetData()
{
    FormState::current().errorTable.clear();
    m_messages.clear();
}

std::string ErrorManager::message(int code) const
{
    auto const found = m_messages.find(code);
    return found == m_messages.end() ? std::string() : found->second;
}

}
