#pragma once

#include "src/toolkit/JSONParser.h"

#include <memory>
#include <string_view>
#include <vector>

namespace app {

template <typename R> using ResultList = std::vector<std::shared_ptr<R>>;

// The result holder of a web-service caller: binds a decoded answer or throws rt::JsonError
// when it does not parse (leaving the holder as it was).
class RequestedData {
public:
    virtual ~RequestedData() = default;
    virtual void bind(std::string_view json) = 0;
};

// A typed list, emptied and refilled by every answer. The list object itself is shared: the
// screens keep it while later answers refill it.
template <typename R> class RequestedList final : public RequestedData {
public:
    std::shared_ptr<ResultList<R>> const items = std::make_shared<ResultList<R>>();

    void bind(std::string_view json) override { JSONParser::parse(json, *items); }
};

// A holder whose content is ignored: only whether the answer decodes counts.
class RequestedNothing final : public RequestedData {
public:
    void bind(std::string_view json) override { (void)JSONParser::read(json); }
};

}
