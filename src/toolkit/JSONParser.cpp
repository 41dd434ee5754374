/*
 * Reads JSON into values or onto existing records and lists, and writes values back as JSON. Both
 * parse overloads go through read, which hands readString to the JSON reader so that date texts
 * become dates, and then bind the result. bindRecord matches keys to fields, and bindField chooses
 * by field kind, calling bindRecord and bindList again for nested data. Mismatched data is mostly
 * traced and skipped rather than reported to the caller. stringify is the way back, with
 * writeString converting date texts.
 */
#include "src/toolkit/JSONParser.h"

#include "src/toolkit/ServerDate.h"
#include "src/toolkit/support/TextSplit.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Number.h"
#include "platform/core/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace app {

namespace {

    constexpr std::string_view dateBeginMarker = "myDateQRTDateMineMineQRTalvinMineDateBegin(";
    constexpr std::string_view dateEndMarker = "myDateQRTDateMineMineQRTalvinMineDateEnd)";

    bool contains(std::string_view text, std::string_view part)
    {
        return text.find(part) != std::string_view::npos;
    }

    // The type name of a field's content, for diagnostics.
    std::string typeName(rt::Value const& content)
    {
        switch (content.kind()) {
        case rt::Value::Kind::Undefined:
            return "void";
        case rt::Value::Kind::Null:
            return "null";
        case rt::Value::Kind::Boolean:
            return "Boolean";
        case rt::Value::Kind::Number:
            return "Number";
        case rt::Value::Kind::Text:
            return "String";
        case rt::Value::Kind::List:
            return "Array";
        case rt::Value::Kind::Object:
            return "Object";
        case rt::Value::Kind::Date:
            return "Date";
        case rt::Value::Kind::Bytes:
            return "ByteArray";
        case rt::Value::Kind::Instance: {
            // An instance whose class has no registered name is reported as a plain "Object".
            auto name = rt::ClassRegistry::shared().qualifiedName(*content.asInstance());
            return name.empty() ? "Object" : name;
        }
        }
        return "Object";
    }

    // Reads the six-part date text ("Sun Mar 5 09:07:02 GMT+0330 2017") the writer recognises.
    std::optional<rt::Date> dateFromDateText(std::string_view text)
    {
        auto const parts = splitAt(text, ' ');
        if (parts.size() != 6 || !contains(parts[4], "+"))
            return std::nullopt;
        double const day = rt::toNumber(parts[2]);
        double const year = rt::toNumber(parts[5]);
        auto const clock = splitAt(parts[3], ':');
        if (std::isnan(day) || std::isnan(year) || clock.size() != 3)
            return std::nullopt;
        static constexpr std::array<std::string_view, 12> months
            = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        // The month counts from zero, so "Mar" gives 2; reaching 12 means the name is unknown.
        std::size_t month = 0;
        while (month < months.size() && months[month] != parts[1])
            ++month;
        std::string_view const zone = parts[4];
        if (month == months.size() || zone.size() < 5)
            return std::nullopt;
        // The last five characters are sign, two hour digits and two minute digits: "GMT+0330"
        // gives "+0330", which is 3 hours and 30 minutes.
        std::string_view const offset = zone.substr(zone.size() - 5);
        double const offsetHours = rt::toNumber(offset.substr(1, 2));
        double const offsetMinutes = rt::toNumber(offset.substr(3, 2));
        double const sign = offset[0] == '-' ? -1 : 1;
        auto const asUtc = rt::Date::fromUtc({ .year = year,
            .month = double(month),
            .day = day,
            .hours = rt::toNumber(clock[0]),
            .minutes = rt::toNumber(clock[1]),
            .seconds = rt::toNumber(clock[2]) });
        // The clock was read as if it were UTC, so the offset is taken off again: 09:07:02 at
        // +0330 is 210 minutes ahead and becomes 05:37:02 UTC.
        rt::Date const date(asUtc.time() - sign * (offsetHours * 60 + offsetMinutes) * 60000);
        if (!date.isValid())
            return std::nullopt;
        return date;
    }

    // Recognises dates by their shape alone, so an ordinary string that happens to have the
    // six-part form is converted too.
    std::string writeString(std::string const& text)
    {
        if (auto date = dateFromDateText(text))
            return ServerDate::dateToServerDate2(date);
        return text;
    }

    void replaceAll(std::string& text, std::string_view from, std::string_view to)
    {
        // The search goes on behind the inserted text, so a replacement that contains the searched
        // text cannot loop.
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }

}

rt::Value JSONParser::readString(std::string const& text)
{
    if (contains(text, "/Date(")) {
        // Drops the 6 characters of "/Date(" and the 2 of ")/": "/Date(1488692222000)/" has 21
        // characters, leaving 13 digits. The size check keeps the unsigned subtraction from
        // wrapping on shorter text.
        double const milliseconds
            = text.size() >= 8 ? rt::toNumber(std::string_view(text).substr(6, text.size() - 8)) : rt::NaN;
        return rt::Date(milliseconds);
    }
    if (contains(text, "-") && contains(text, "T") && contains(text, ":")) {
        auto const length = rt::Utf8::countCodePoints(text);
        // Only 21 to 34 characters are tried: "2017-03-05T09:07:02+03:30" has 25 and qualifies,
        // while the same time ending in "Z" has 20 and stays text. A text that fails to convert
        // also stays text.
        if (length > 20 && length < 35) {
            if (auto date = ServerDate::serverDateToDate2(text))
                return *date;
        }
    }
    return text;
}

rt::Value JSONParser::read(std::string_view text)
{
    return rt::Value::fromJson(text, &JSONParser::readString);
}

rt::ValueList& JSONParser::parse(std::string_view text, rt::ValueList& target)
{
    bindList(target, read(text), "");
    return target;
}

// A record or list is filled and returned; a target of another kind comes back unchanged.
rt::Value JSONParser::parse(std::string_view text, rt::Value target)
{
    rt::Value parsed = read(text);
    if (auto record = target.instanceAs<rt::Record>())
        bindRecord(*record, parsed);
    else if (target.isList())
        bindList(target.asList(), parsed, "");
    return target;
}

// Goes by the keys of the JSON object: unknown keys are skipped, and fields the JSON does not
// mention keep their values.
void JSONParser::bindRecord(rt::Record& target, rt::Value const& value)
{
    if (!value.isObject())
        return;
    auto const& type = target.recordType();
    auto const& object = value.asObject();
    for (std::size_t i = 0; i < object.size(); ++i) {
        if (auto const* field = type.find(object.keyAt(i)))
            bindField(target, *field, object.valueAt(i));
    }
}

void JSONParser::bindList(rt::ValueList& target, rt::Value const& value, std::string_view key)
{
    if (value.isList()) {
        auto const& items = value.asList();
        // The list grows but never shrinks: binding [9] onto [1, 2, 3] gives [9, 2, 3].
        if (target.size() < items.size())
            target.resize(items.size());
        std::copy(items.begin(), items.end(), target.begin());
    } else if (!value.isNull()) {
        rt::trace("The parameter " + std::string(key) + " cannot pars on Array");
    }
}

void JSONParser::traceNotVector(std::string_view key)
{
    rt::trace("The parameter " + std::string(key) + " cannot pars on Vector");
}

// Within the switch, return means the field is dealt with, while break falls through to the plain
// set at the end.
void JSONParser::bindField(rt::Record& target, rt::RecordField const& field, rt::Value const& value)
{
    auto const traceReadOnly
        = [&] { rt::trace("The parameter is readonly : " + typeName(field.get(target))); };
    if (field.readOnly) {
        traceReadOnly();
        return;
    }
    switch (field.kind) {
    case rt::FieldKind::Vector:
        if (!field.clearVector || !field.clearVector(target))
            break; // a vector that is still null takes nothing
        if (value.isList()) {
            // Each item gets a newly appended record. An item that is no object still takes its
            // place, with nothing bound to it.
            for (rt::Value const& element : value.asList())
                bindRecord(*field.appendElement(target), element);
        } else if (!value.isNull()) {
            traceNotVector(field.name);
        }
        return;
    case rt::FieldKind::List:
        if (rt::ValueList* list = field.list ? field.list(target) : nullptr) {
            bindList(*list, value, field.name);
            return;
        }
        break;
    case rt::FieldKind::Date:
        // The field's present value decides: if it holds a date, only a date may replace it and
        // anything else is traced; otherwise the plain set applies.
        if (!field.get(target).isDate())
            break;
        if (!value.isDate())
            rt::trace("Date value is wrong : " + value.toText());
        else
            field.set(target, value);
        return;
    case rt::FieldKind::Record:
        // An existing nested record is filled in place, so fields absent from the JSON survive; a
        // JSON null is passed to the field's setter instead.
        if (rt::Record* nested = field.nested ? field.nested(target) : nullptr) {
            if (value.isNull()) {
                field.set(target, value);
                rt::trace("But the value is null");
            } else {
                bindRecord(*nested, value);
            }
            return;
        }
        break;
    default:
        break;
    }
    if (!field.set(target, value))
        traceReadOnly();
}

std::string JSONParser::stringify(rt::Value const& value)
{
    std::string text = value.toJson(&writeString);
    // The markers are replaced in the finished JSON text, because a backslash put in earlier would
    // itself be escaped by toJson.
    replaceAll(text, dateBeginMarker, "\\/Date(");
    replaceAll(text, dateEndMarker, ")\\/");
    return text;
}

}
