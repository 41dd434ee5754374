/*
 * Checks the built-in device profiles and how one is chosen. The helper kindAsTheAppReadsIt
 * repeats the app's substring search on the operating-system text, so the tests can tell whether a
 * profile's text leads the app to the same kind the profile reports. The remaining tests cover the
 * choice between argument, environment and default, and the errors for bad names.
 */
#include "platform/device/DeviceProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace rt {
namespace {

    std::string lower(std::string text)
    {
        // The character passes through unsigned char because std::tolower is undefined for
        // negative values.
        std::ranges::transform(
            text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // The app's own reading of the operating-system text.
    DeviceKind kindAsTheAppReadsIt(std::string const& operatingSystem, int& matches)
    {
        auto text = lower(operatingSystem);
        bool desktop = text.find("win") != std::string::npos || text.find("mac") != std::string::npos;
        bool android = text.find("lin") != std::string::npos;
        bool ios = text.find("iph") != std::string::npos;
        // Adds the three flags as 0 or 1, so 1 means the text is unambiguous.
        matches = desktop + android + ios;
        // Text that matches nothing also ends up as Ios, which is why callers must check the match
        // count as well as the kind.
        return desktop ? DeviceKind::Desktop : android ? DeviceKind::Android : DeviceKind::Ios;
    }

    TEST(DeviceProfile, everyProfileTakesExactlyTheAppPathOfItsKind)
    {
        struct Case {
            char const* name;
            DeviceKind kind;
            bool tablet;
        };
        const Case cases[] = {
            { "desktop", DeviceKind::Desktop, false },
            { "android", DeviceKind::Android, false },
            { "android-tablet", DeviceKind::Android, true },
            { "ios", DeviceKind::Ios, false },
            { "ios-tablet", DeviceKind::Ios, true },
        };
        // A profile added without a row here stops the test, so the table has to grow with the
        // list of names.
        ASSERT_EQ(DeviceProfile::names().size(), std::size(cases));
        for (auto const& testCase : cases) {
            SCOPED_TRACE(testCase.name);
            auto profile = DeviceProfile::named(testCase.name);
            ASSERT_TRUE(profile) << profile.error();
            int matches = 0;
            EXPECT_EQ(kindAsTheAppReadsIt(profile.value().operatingSystem(), matches), testCase.kind);
            EXPECT_EQ(matches, 1) << profile.value().operatingSystem();
            EXPECT_EQ(profile.value().kind(), testCase.kind);
            // The app's tablet rule: at least 5 inches wide and 4 high.
            double widthInches = profile.value().screenResolutionX() / profile.value().screenDpi();
            double heightInches = profile.value().screenResolutionY() / profile.value().screenDpi();
            // Both limits must hold for a tablet. The desktop profile, 540 by 960, must not count
            // as one, so its density has to be above 108 dots per inch: at 108 it would be exactly
            // 5 inches wide.
            EXPECT_EQ(widthInches >= 5 && heightInches >= 4, testCase.tablet);
            EXPECT_EQ(profile.value().isTablet(), testCase.tablet);
        }
    }

    TEST(DeviceProfile, desktopNeverClaimsTheLinuxItRunsOn)
    {
        auto profile = DeviceProfile::named("desktop");
        ASSERT_TRUE(profile);
        // The app's search takes "lin" as the sign of Android, so a desktop text containing it
        // would match two kinds.
        EXPECT_EQ(lower(profile.value().operatingSystem()).find("lin"), std::string::npos);
        EXPECT_EQ(profile.value().screenResolutionX(), 540);
        EXPECT_EQ(profile.value().screenResolutionY(), 960);
    }

    TEST(DeviceProfile, switchPicksProfileFromArgumentsThenEnvironment)
    {
        struct Case {
            std::vector<std::string> arguments;
            std::optional<std::string> environment;
            char const* expected;
        };
        // The rows fix the order of precedence: the argument wins over the environment, and the
        // environment over the desktop default. An empty environment value counts as unset. The
        // name may follow the switch as its own argument or after an equals sign, and an unrelated
        // argument before it is passed over.
        const Case cases[] = {
            { {}, std::nullopt, "desktop" },
            { {}, std::string(), "desktop" },
            { {}, std::string("ios"), "ios" },
            { { "--profile", "android" }, std::nullopt, "android" },
            { { "--other", "--profile=ios-tablet" }, std::string("android"), "ios-tablet" },
            { { "--profile", "desktop" }, std::string("ios"), "desktop" },
        };
        for (auto const& testCase : cases) {
            auto chosen = DeviceProfile::choose(testCase.arguments, testCase.environment);
            ASSERT_TRUE(chosen) << chosen.error();
            EXPECT_EQ(chosen.value().name(), testCase.expected);
        }
        auto desktop = DeviceProfile::choose({}, std::nullopt).value();
        auto android
            = DeviceProfile::choose(std::vector<std::string> { "--profile", "android" }, std::nullopt)
                  .value();
        EXPECT_NE(desktop.operatingSystem(), android.operatingSystem());
    }

    TEST(DeviceProfile, unknownOrMissingNameIsAClearError)
    {
        auto unknown
            = DeviceProfile::choose(std::vector<std::string> { "--profile", "windows" }, std::nullopt);
        ASSERT_FALSE(unknown);
        // The message must repeat the wrong name and also mention a valid one.
        EXPECT_NE(unknown.error().find("windows"), std::string::npos);
        EXPECT_NE(unknown.error().find("android"), std::string::npos);

        // The switch comes last with no name after it, which must be an error and not a fall back
        // to the default.
        auto missing = DeviceProfile::choose(std::vector<std::string> { "--profile" }, std::nullopt);
        ASSERT_FALSE(missing);
        EXPECT_NE(missing.error().find("needs a name"), std::string::npos);

        // Names are case-sensitive, and a wrong name from the environment is refused too instead
        // of giving way to desktop.
        EXPECT_FALSE(DeviceProfile::choose({}, std::string("Android")));
    }

}
}
