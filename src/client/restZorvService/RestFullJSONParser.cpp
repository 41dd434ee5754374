#include "src/client/restZorvService/RestFullJSONParser.h"

#include "src/toolkit/JSONParser.h"

#include "platform/core/Trace.h"

namespace app {

std::string RestFullJSONParser::stringify(rt::Value const& record)
{
    rt::trace("RestFullJSONParser.stringify: JSONParser.stringify does the same");
    return JSONParser::stringify(record);
}

}
