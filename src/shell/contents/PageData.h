#pragma once

#include "src/shell/contents/ImageData.h"
#include "src/shell/contents/LinkData.h"

#include "platform/core/Number.h"
#include "platform/core/Object.h"
#include "platform/io/XmlElement.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

// One page of the page list: its class, title, music, text-page content with its placement,
// link lists, pictures and scrolling; dynamicData is a payload code attaches, shared by copies.
class PageData : public rt::Object {
public:
    PageData() = default;
    explicit PageData(rt::XmlElement const& element);

    std::string id {};
    std::string type {};
    std::string menuType {};
    std::string title {};
    std::string musicURL {};
    double musicVolume = 1;
    std::string imageTarget {};
    std::string content {};
    std::string contentAlign {};
    double contentX = rt::NaN;
    double contentY = rt::NaN;
    double contentW = rt::NaN;
    double contentH = rt::NaN;
    std::vector<LinkData> links1 {};
    std::vector<LinkData> links2 {};
    std::vector<ImageData> images {};
    bool scrollAble = false;
    double scrollWidth = 0;
    double scrollHeight = 0;
    bool scrollEffect = false;
    std::shared_ptr<rt::Object> dynamicData {};

    // Links and pictures are copied deeply; dynamicData is the same reference.
    PageData clone() const;
    std::string exportElement() const;
};

}
