/*
 * Sets TZ for the whole process and puts the earlier value back on destruction, calling tzset()
 * each time so the C library takes up the change. Nested guards must end in reverse order, as
 * scopes do.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace rt::test {

// Switches the process time zone for the lifetime of the guard.
class ZoneGuard {
public:
    explicit ZoneGuard(char const* zone)
    {
        if (char const* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        // No stored value means TZ was unset, which differs from set but empty.
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneGuard(ZoneGuard const&) = delete;
    ZoneGuard& operator=(ZoneGuard const&) = delete;

private:
    std::optional<std::string> m_previous;
};

inline constexpr char const* tehran = "Asia/Tehran";
inline constexpr char const* utc = "UTC";
inline constexpr char const* newYork = "America/New_York";

}
