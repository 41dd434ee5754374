#pragma once

#include "platform/core/Number.h"
#include "platform/core/Object.h"
#include "platform/io/XmlElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app {

// One link or list row: a target page id with its history level, or a row's label, picture
// and the record behind it (dynamicData, shared by copies).
class LinkData : public rt::Object {
public:
    LinkData() = default;
    // Read from a page list's link element; absent numbers there read as 0.
    explicit LinkData(rt::XmlElement const& element);

    std::string name {};
    std::string id {};
    std::string iconURL {};
    std::int32_t level = -1;
    double w = rt::NaN;
    double h = rt::NaN;
    double x = rt::NaN;
    double y = rt::NaN;
    std::vector<LinkData> subLinks {};
    std::shared_ptr<rt::Object> dynamicData {};

    // The nested links are new; dynamicData is the same reference.
    LinkData clone() const { return *this; }
    std::string exportElement() const;
};

}
