/*
 * Builds a content-blocker rule list in layers: a broad block comes first and the exceptions that
 * cancel it follow, once for remote content and then for file URLs, and the list is written out as
 * JSON.
 */
#include "platform/backend/sdl/WebContentRules.h"

#include "platform/core/Value.h"
#include "platform/io/FileRoots.h"

#include <string_view>

namespace rt {

namespace {

    // A rule's url-filter is a regular expression: a prefix is matched literally.
    std::string literalPrefix(std::string_view prefix)
    {
        std::string pattern = "^";
        for (char c : prefix) {
            // Escaping keeps a dot from matching any character: a.b becomes ^a\.b.
            if (std::string_view("\\^$.*+?()[]{}|").find(c) != std::string_view::npos)
                pattern += '\\';
            pattern += c;
        }
        return pattern;
    }

    Value rule(std::string pattern, std::string_view action)
    {
        return Value::object({ { "trigger", Value::object({ { "url-filter", std::move(pattern) } }) },
            { "action", Value::object({ { "type", std::string(action) } }) } });
    }

    // The closing slash keeps a sibling folder out: a prefix ending in /app/ does not match
    // /app2/.
    std::string folderPrefix(std::filesystem::path const& folder)
    {
        auto url = FileRoots::toFileUrl(folder);
        if (!url.ends_with('/'))
            url += '/';
        return url;
    }

}

std::string webContentRules(std::vector<std::filesystem::path> const& fileFolders,
    std::optional<std::vector<std::string>> const& remotePrefixes)
{
    // Later rules override earlier ones: block, then let through what is allowed.
    ValueList rules;
    // An absent list adds no remote rules, while an empty one still blocks all but the local
    // schemes.
    if (remotePrefixes) {
        rules.push_back(rule(".*", "block"));
        for (std::string_view local : { "file:", "about:", "data:", "blob:" })
            rules.push_back(rule(literalPrefix(local), "ignore-previous-rules"));
        for (auto const& prefix : *remotePrefixes)
            rules.push_back(rule(literalPrefix(prefix), "ignore-previous-rules"));
    }
    // This must follow the remote rules, whose file: exception would otherwise undo the block.
    if (!fileFolders.empty()) {
        rules.push_back(rule(literalPrefix("file:"), "block"));
        for (auto const& folder : fileFolders)
            rules.push_back(rule(literalPrefix(folderPrefix(folder)), "ignore-previous-rules"));
    }
    return rules.empty() ? std::string() : Value(std::move(rules)).toJson();
}

}
