#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace app {

struct AppEventOptions {
    bool reload = false;
};

// A bubbling request to change the page (type "PAGE_CHANGES"), and the shell's start-up
// announcements. myType is the page's class name, "home" or "ReffreshCurrentPage".
class AppEvent : public rt::Event {
public:
    static constexpr std::string_view PAGE_CHANGES = "PAGE_CHANGES";
    static constexpr std::string_view APP_STARTS = "APP_STARTS";
    static constexpr std::string_view HOME_IS_READY = "HOME_IS_READY";
    static constexpr std::string_view MAIN_ANIM_IS_READY = "MAIN_ANIM_IS_READY";
    static constexpr std::string_view home = "home";
    static constexpr std::string_view refresh = "ReffreshCurrentPage";
    static constexpr std::string_view developer_static_pageid = "developer_static_page";

    // Without a page id, myID takes the page type.
    explicit AppEvent(std::string pageType = std::string(home), std::string_view eventType = PAGE_CHANGES,
        std::string pageId = std::string(id_not_set), AppEventOptions options = {});

    std::string myType;
    std::string myID;
    bool reload = false;

    // A plain AppEvent with the same type, page type, id and reload flag.
    std::shared_ptr<AppEvent> plainCopy() const;
    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<AppEvent>(*this); }

    static std::shared_ptr<AppEvent> refreshEvent();
    static bool isRefereshEvent(AppEvent const* event);

protected:
    static constexpr std::string_view id_not_set = "id_not_set";
};

}
