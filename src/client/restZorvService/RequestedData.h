#pragma once

#include "src/toolkit/JSONParser.h"

#include "platform/core/Value.h"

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
    // A holder of raw bytes takes the answer as it came, neither unwrapped nor parsed.
    virtual bool readsBytes() const { return false; }
    virtual void empty() { }
};

// A typed list, emptied and refilled by every answer. The list object itself is shared: the
// screens keep it while later answers refill it.
template <typename R> class RequestedList final : public RequestedData {
public:
    std::shared_ptr<ResultList<R>> const items = std::make_shared<ResultList<R>>();

    void bind(std::string_view json) override { JSONParser::parse(json, *items); }
    void empty() override { items->clear(); }
};

// A holder whose content is ignored: only whether the answer decodes counts.
class RequestedNothing final : public RequestedData {
public:
    void bind(std::string_view json) override { (void)JSONParser::read(json); }
};

// The answer's bytes, whatever they are. No endpoint uses it.
class RequestedBytes final : public RequestedData {
public:
    std::shared_ptr<rt::Bytes> const bytes = std::make_shared<rt::Bytes>();

    void bind(std::string_view answer) override { bytes->assign(answer.begin(), answer.end()); }
    bool readsBytes() const override { return true; }
    void empty() override { bytes->clear(); }
};

}
