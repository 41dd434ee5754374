#pragma once

#include "platform/core/Result.h"
#include "platform/display/StageInput.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt {

enum class DeviceKind {
    Desktop,
    Android,
    Ios,
};

// The device the app believes it runs on: operating-system text, screen and tablet-ness.
// The app picks its desktop, Android or iOS paths from the operating-system text, so a desktop
// run reports a desktop system ("Windows") rather than the Linux it really runs on.
class DeviceProfile {
public:
    static constexpr std::string_view defaultName = "desktop";
    static constexpr std::string_view environmentVariable = "ZORV_PROFILE";

    static Result<DeviceProfile> named(std::string_view name);
    static std::vector<std::string> names();
    // "--profile NAME" or "--profile=NAME" among the arguments wins over the environment
    // value (ZORV_PROFILE); without either the desktop profile serves.
    static Result<DeviceProfile> choose(
        std::span<std::string const> arguments, std::optional<std::string> environmentValue);

    std::string const& name() const { return m_name; }
    DeviceKind kind() const { return m_kind; }
    std::string const& operatingSystem() const { return m_operatingSystem; }
    int screenResolutionX() const { return m_screenResolutionX; }
    int screenResolutionY() const { return m_screenResolutionY; }
    double screenDpi() const { return m_screenDpi; }
    bool isTablet() const { return m_tablet; }
    // Phones and tablets report touch points and gestures; a desktop run reports neither.
    InputSupport inputSupport() const;

private:
    std::string m_name;
    DeviceKind m_kind { DeviceKind::Desktop };
    std::string m_operatingSystem;
    int m_screenResolutionX { 0 };
    int m_screenResolutionY { 0 };
    double m_screenDpi { 0 };
    bool m_tablet { false };
};

}
