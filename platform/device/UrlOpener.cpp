#include "platform/device/UrlOpener.h"

#include "platform/core/Trace.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

    constexpr std::size_t maximumLength = 8192;

    std::string lowerScheme(std::string_view url)
    {
        auto colon = url.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return {};
        std::string scheme;
        for (char c : url.substr(0, colon)) {
            auto byte = static_cast<unsigned char>(c);
            if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.')
                return {};
            scheme += static_cast<char>(std::tolower(byte));
        }
        return std::isalpha(static_cast<unsigned char>(scheme.front())) ? scheme : std::string {};
    }

}

const std::vector<std::string>& UrlOpener::allowedSchemes()
{
    static const std::vector<std::string> schemes { "http", "https", "tel", "mailto", "market" };
    return schemes;
}

Result<void> UrlOpener::check(std::string_view url)
{
    if (url.size() > maximumLength)
        return fail(std::string("The URL is longer than 8192 characters"));
    bool hasControl = std::ranges::any_of(url, [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
    if (hasControl)
        return fail(std::string("The URL holds a blank or a control character; encode it first"));
    auto scheme = lowerScheme(url);
    if (scheme.empty())
        return fail("\"" + std::string(url) + "\" has no scheme");
    if (std::ranges::find(allowedSchemes(), scheme) == allowedSchemes().end())
        return fail("The scheme \"" + scheme
            + ":\" is not opened outside the app (allowed: http, https, tel, mailto, market)");
    auto rest = url.substr(scheme.size() + 1);
    if ((scheme == "http" || scheme == "https")
        && (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/'))
        return fail("\"" + std::string(url) + "\" names no host");
    if (rest.empty())
        return fail("\"" + std::string(url) + "\" is empty after its scheme");
    return {};
}

Result<void> UrlOpener::open(std::string_view url)
{
    if (auto checked = check(url); !checked) {
        trace("URL not opened:", checked.error());
        return checked;
    }
    auto launched = launch(std::string(url));
    if (!launched)
        trace("URL not opened:", launched.error());
    return launched;
}

}
