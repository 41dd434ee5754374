#pragma once

#include "platform/backend/headless/HeadlessWebView.h"

#include <string>

namespace rt::test {

// A map page's own escaping of a report (the nine escapes the map bridge reads back).
inline std::string escapedReport(std::string const& json)
{
    std::string out;
    for (char c : json) {
        switch (c) {
        case '"':
            out += "%22";
            break;
        case '{':
            out += "%7B";
            break;
        case ':':
            out += "%3A";
            break;
        case '[':
            out += "%5B";
            break;
        case ',':
            out += "%2C";
            break;
        case '}':
            out += "%7D";
            break;
        case ']':
            out += "%5D";
            break;
        case ' ':
            out += "%20";
            break;
        case '/':
            out += "%2F";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The map page reports as pages do: it goes to its own address followed by "?~" and the
// escaped report.
inline void reportFromPage(HeadlessWebView& view, std::string const& json)
{
    auto const& location = view.location();
    view.navigateFromPage(location.substr(0, location.find("?~")) + "?~" + escapedReport(json));
}

}
