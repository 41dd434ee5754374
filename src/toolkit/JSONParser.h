#pragma once

#include "src/toolkit/support/RecordListReader.h"

#include "platform/core/Record.h"
#include "platform/core/Trace.h"
#include "platform/core/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Binds JSON text onto typed records by field name and writes records back as JSON. Dates
// travel as the service's date strings or "/Date(ms)/" strings.
class JSONParser {
public:
    JSONParser() = delete;

    // Malformed text throws rt::JsonError before the target is touched.
    template <typename R> static std::shared_ptr<R> parse(std::string_view text, std::shared_ptr<R> target)
    {
        rt::Value parsed = read(text);
        if (target)
            bindRecord(*target, parsed);
        return target;
    }
    template <typename R>
    static std::vector<std::shared_ptr<R>>& parse(
        std::string_view text, std::vector<std::shared_ptr<R>>& target)
    {
        auto outcome = RecordListReader::read(text, rt::recordTypeOf<R>());
        target.clear();
        if (!outcome.wasList && !outcome.wasNull)
            traceNotVector("");
        target.reserve(outcome.records.size());
        for (auto& record : outcome.records)
            target.push_back(std::static_pointer_cast<R>(std::move(record)));
        return target;
    }
    static rt::ValueList& parse(std::string_view text, rt::ValueList& target);
    // A record instance or a list is filled; any other value comes back unchanged.
    static rt::Value parse(std::string_view text, rt::Value target);

    static std::string stringify(rt::Value const& value);
    template <typename R> static std::string stringify(std::vector<std::shared_ptr<R>> const& records)
    {
        rt::ValueList items(records.begin(), records.end());
        return stringify(rt::Value(std::move(items)));
    }

    template <typename R> static std::shared_ptr<R> makeCopy(std::shared_ptr<R> const& record)
    {
        auto copy = std::make_shared<R>();
        rt::trace("Clone created by JSONParser");
        bindRecord(*copy, read(stringify(rt::Value(record))));
        return copy;
    }

    // The string reader: "/Date(" strings and service date strings become dates.
    static rt::Value readString(std::string const& text);
    static rt::Value read(std::string_view text);
    static void bindRecord(rt::Record& target, rt::Value const& value);
    static void bindList(rt::ValueList& target, rt::Value const& value, std::string_view key);
    static void bindField(rt::Record& target, rt::RecordField const& field, rt::Value const& value);

private:
    static void traceNotVector(std::string_view key);
};

}
