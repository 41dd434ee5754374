/*
 * Compares the composed screen with stored golden images, for the home page on both profiles and
 * an internal page on the android one. Each frame is taken after settle(), since a running
 * animation would change the picture.
 */
#include "tests/shell/ShellRun.h"

#include "tests/support/GoldenImage.h"

namespace app::test {

TEST_F(ShellRun, homePageOnTheDesktopProfile)
{
    startHome("desktop");
    auto frame = backend().screenFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(matchesGolden(*frame.value(), "shell-home-desktop"));
}

TEST_F(ShellRun, homePageAndAnInternalPageOnAnAndroidPhone)
{
    startHome("android");
    auto home = backend().screenFrame();
    ASSERT_TRUE(home);
    EXPECT_TRUE(matchesGolden(*home.value(), "shell-home-android"));

    navigate("favorit", 1);
    settle();
    auto page = backend().screenFrame();
    ASSERT_TRUE(page);
    EXPECT_TRUE(matchesGolden(*page.value(), "shell-page-android"));
}

}
