#pragma once

#include "src/client/restZorvService/ErrorEnum.h"

#include "platform/core/Value.h"

#include <string>
#include <string_view>

namespace app {

class RequestedData;

// The request record's JSON text (the POST body and the parameter part of cache keys), and a
// binder of answers onto result holders that records its failure instead of throwing.
class RestFullJSONParser {
public:
    // Empties the holder, then binds a text answer onto it, or copies a bytes answer into a
    // holder of bytes. A text that does not parse records JsonParsProblem, bytes for a holder
    // of records BinaryError; exceptionType then says what failed.
    RestFullJSONParser(rt::Value const& answer, RequestedData& holder);

    int error = ErrorEnum::noError;
    std::string exceptionType;

    static std::string stringify(rt::Value const& record);
    // Binds JSON text onto the holder; malformed text throws rt::JsonError, leaving it alone.
    static RequestedData& parse(std::string_view json, RequestedData& holder);
};

}
