#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Opens a URL outside the app. Only web pages, "tel:", "mailto:" and store ("market:") links
// pass; anything else is refused with a trace line and an error.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    Result<void> open(std::string_view url);

    static Result<void> check(std::string_view url);
    static const std::vector<std::string>& allowedSchemes();

protected:
    virtual Result<void> launch(const std::string& url) = 0;
};

}
