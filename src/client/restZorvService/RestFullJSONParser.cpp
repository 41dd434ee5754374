/*
 * Puts one answer into a result holder and reports a failure through error and exceptionType. The
 * text path goes through parse, which lets rt::JsonError out when it is called directly.
 */
#include "src/client/restZorvService/RestFullJSONParser.h"

#include "src/client/restZorvService/RequestedData.h"
#include "src/toolkit/JSONParser.h"

#include "platform/core/JsonError.h"
#include "platform/core/Trace.h"

namespace app {

RestFullJSONParser::RestFullJSONParser(rt::Value const& answer, RequestedData& holder)
{
    // Emptying comes before every check, so after a failure a list holder is empty and does not
    // still show the records of the answer before.
    holder.empty();
    if (answer.isBytes()) {
        if (!holder.readsBytes()) {
            error = ErrorEnum::BinaryError;
            exceptionType = "BinaryError: bytes given to a holder of records";
            return;
        }
        auto const& bytes = answer.asBytes();
        holder.bind(std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
        return;
    }
    try {
        parse(answer.toText(), holder);
    } catch (rt::JsonError const& failure) {
        // Only parse failures are recorded here; an exception of another type still leaves the
        // constructor.
        error = ErrorEnum::JsonParsProblem;
        exceptionType = std::string("JsonError: ") + failure.what();
    }
}

std::string RestFullJSONParser::stringify(rt::Value const& record)
{
    rt::trace("RestFullJSONParser.stringify: JSONParser.stringify does the same");
    return JSONParser::stringify(record);
}

RequestedData& RestFullJSONParser::parse(std::string_view json, RequestedData& holder)
{
    holder.bind(json);
    return holder;
}

}
