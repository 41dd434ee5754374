/*
 * Turns command-line arguments and environment values into the desktop settings. Each option is
 * looked up in the arguments first and falls back to its variable only when that finds nothing.
 * The folder is stored as given, while a position goes through parsePosition(), whose failure
 * makes the whole read fail.
 */
#include "platform/backend/sdl/DesktopSettings.h"

#include <charconv>
#include <cmath>

namespace rt {

namespace {

    // The first match wins, as "--photos DIR" or "--photos=DIR". A bare name at the very end has
    // no value and does not match; "--photos=" gives an empty string, which still counts as found.
    std::optional<std::string> optionValue(std::span<std::string const> arguments, std::string_view name)
    {
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            std::string_view argument = arguments[i];
            if (argument == name && i + 1 < arguments.size())
                return arguments[i + 1];
            if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
                return std::string(argument.substr(name.size() + 1));
        }
        return std::nullopt;
    }

    std::optional<double> parseNumber(std::string_view text)
    {
        double value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be one number: "51.3 " stops before the blank and is refused.
        // from_chars also reads "inf" and "nan", so those are ruled out here.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

}

Result<GeoPosition> DesktopSettings::parsePosition(std::string_view text)
{
    auto comma = text.find(',');
    auto latitude = comma == std::string_view::npos ? std::nullopt : parseNumber(text.substr(0, comma));
    auto longitude = comma == std::string_view::npos ? std::nullopt : parseNumber(text.substr(comma + 1));
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180)
        return fail("The position \"" + std::string(text)
            + "\" is not LAT,LNG in degrees (for example 35.6997,51.3380)");
    return GeoPosition {
        .latitude = *latitude, .longitude = *longitude, .horizontalAccuracy = 0, .timestampMs = 0
    };
}

Result<DesktopSettings> DesktopSettings::read(
    std::span<std::string const> arguments, char const* photoFolderVariable, char const* positionVariable)
{
    DesktopSettings settings;
    auto folder = optionValue(arguments, "--photos");
    // A null or empty variable counts as not set.
    if (!folder && photoFolderVariable && *photoFolderVariable)
        folder = photoFolderVariable;
    if (folder)
        settings.photoFolder = *folder;
    auto position = optionValue(arguments, "--position");
    if (!position && positionVariable && *positionVariable)
        position = positionVariable;
    if (position) {
        auto parsed = parsePosition(*position);
        if (!parsed)
            return fail(parsed.error());
        settings.position = parsed.value();
    }
    return settings;
}

}
