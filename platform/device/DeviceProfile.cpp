/*
 * Holds a fixed table of simulated devices and picks one entry by name. choose settles which name
 * applies, from the arguments, the environment value or the default, and passes it to named, which
 * copies the table row into a DeviceProfile. A name that is not in the table is an error that
 * lists the valid ones, not a reason to try the next source.
 */
#include "platform/device/DeviceProfile.h"

#include <algorithm>
#include <array>

namespace rt {

namespace {

    // One table row. Its names must stay unique, because named takes the first match.
    struct ProfileEntry {
        std::string_view name;
        DeviceKind kind;
        std::string_view operatingSystem;
        int resolutionX;
        int resolutionY;
        double dpi;
        bool tablet;
    };

    // Screens are common devices of each kind; a tablet measures at least 5 by 4 inches.
    constexpr std::array profiles {
        ProfileEntry {
            "desktop", DeviceKind::Desktop, "Windows 10 (desktop test run)", 540, 960, 160, false },
        ProfileEntry { "android", DeviceKind::Android, "Linux 5.10 Android 13", 1080, 2340, 440, false },
        ProfileEntry {
            "android-tablet", DeviceKind::Android, "Linux 5.10 Android 13", 1600, 2560, 320, true },
        ProfileEntry { "ios", DeviceKind::Ios, "iPhone OS 16.5 iPhone14,2", 1170, 2532, 460, false },
        ProfileEntry { "ios-tablet", DeviceKind::Ios, "iPhone OS 16.5 iPad7,5", 1536, 2048, 264, true },
    };

    std::string joinedNames()
    {
        std::string joined;
        // The separator goes before each name except the first, when joined is still empty.
        for (auto const& entry : profiles)
            joined += (joined.empty() ? "" : ", ") + std::string(entry.name);
        return joined;
    }

}

Result<DeviceProfile> DeviceProfile::named(std::string_view name)
{
    // Compares the name field of each row; the match is exact and case-sensitive.
    auto found = std::ranges::find(profiles, name, &ProfileEntry::name);
    if (found == profiles.end())
        return fail("Unknown device profile \"" + std::string(name) + "\"; choose one of " + joinedNames());
    DeviceProfile profile;
    profile.m_name = found->name;
    profile.m_kind = found->kind;
    profile.m_operatingSystem = found->operatingSystem;
    profile.m_screenResolutionX = found->resolutionX;
    profile.m_screenResolutionY = found->resolutionY;
    profile.m_screenDpi = found->dpi;
    profile.m_tablet = found->tablet;
    return profile;
}

std::vector<std::string> DeviceProfile::names()
{
    std::vector<std::string> result;
    for (auto const& entry : profiles)
        result.emplace_back(entry.name);
    return result;
}

Result<DeviceProfile> DeviceProfile::choose(
    std::span<std::string const> arguments, std::optional<std::string> environmentValue)
{
    constexpr std::string_view option = "--profile";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Arguments are read in order and the first profile option decides, so a later one is not
        // looked at.
        std::string_view argument = arguments[i];
        if (argument == option) {
            // The option came last, so there is no name to read after it.
            if (i + 1 == arguments.size())
                return fail("--profile needs a name: one of " + joinedNames());
            return named(arguments[i + 1]);
        }
        // In "--profile=ios" the "=" is at index 9 and the name starts at 10. The check for "="
        // lets an argument such as "--profiles" pass by.
        if (argument.starts_with(option) && argument.size() > option.size() && argument[option.size()] == '=')
            return named(argument.substr(option.size() + 1));
    }
    // A variable that is set but empty counts as not set.
    if (environmentValue && !environmentValue->empty())
        return named(*environmentValue);
    return named(defaultName);
}

InputSupport DeviceProfile::inputSupport() const
{
    if (m_kind == DeviceKind::Desktop)
        return {};
    // Applies to any kind other than Desktop, so a newly added kind would get touch and gestures
    // too.
    return { .touchEvents = true, .gestureEvents = true, .maxTouchPoints = 5 };
}

}
