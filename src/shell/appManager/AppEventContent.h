#pragma once

#include "src/shell/appManager/AppEvent.h"
#include "src/shell/contents/LinkData.h"
#include "src/shell/contents/PageData.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

struct AppEventContentOptions {
    bool skipHistory = false;
    bool reload = false;
};

// The page-change request every screen sends: built from a link, it carries a copy of the
// link, the target page as the content store gives it, and whether to skip the back stack.
class AppEventContent : public AppEvent {
public:
    // Without a link: an empty link and page, and history skipped.
    explicit AppEventContent(
        std::optional<LinkData> link = std::nullopt, AppEventContentOptions options = {});

    LinkData linkData;
    PageData pageData;
    bool SkipHistory = false;

    std::shared_ptr<rt::Event> clone() const override { return std::make_shared<AppEventContent>(*this); }

    // The link of the AppEventContent made last.
    static LinkData const& currentLink();
    // The id of currentLink, "home" before any was made.
    static std::string currentPage();
    static bool backAvailable();
    static std::shared_ptr<AppEventContent> lastPage();

private:
    AppEventContent(PageData page, std::optional<LinkData> const& link, AppEventContentOptions options);
    struct State {
        LinkData currentLink {};
        bool anyMade = false;
    };
    static State& state();
};

}
