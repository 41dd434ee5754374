/*
 * Checks the messages that tell a developer what the application descriptor lacks. A test installs
 * a descriptor text, may switch the profile, and collects the messages, where an empty string
 * means there is nothing to add.
 */
#include "tests/shell/ShellFixture.h"

#include "src/shell/support/DescriptorChecks.h"

namespace app::test {

namespace {

    // The android text goes inside the manifest's CDATA, while the iphone text is placed as
    // elements after an empty InfoAdditions.
    std::string descriptorWith(std::string const& iphone, std::string const& android = {})
    {
        return R"(<application xmlns="urn:zorvane:application:1"><id>ir.zorvane.melk</id><name>Z</name>)"
               R"(<versionNumber>6.3.0</versionNumber><android><manifestAdditions><![CDATA[)"
            + android + "]]></manifestAdditions></android><iPhone><InfoAdditions><![CDATA[]]></InfoAdditions>"
            + iphone + "</iPhone></application>";
    }

}

using DescriptorChecksTest = ShellFixture;

TEST_F(DescriptorChecksTest, shippedDescriptorPassesOnEveryProfile)
{
    auto shipped = rt::ApplicationDescriptor::load(std::string(ZORV_SOURCE_ROOT) + "/Data/application.xml");
    ASSERT_TRUE(shipped);
    useDescriptor(shipped.value().text());
    for (auto profile : { "desktop", "android", "ios" }) {
        useProfile(profile);
        EXPECT_EQ(DescriptorChecks::collect({}), "") << profile;
    }
}

TEST_F(DescriptorChecksTest, desktopAsksForTheHighResolutionEntry)
{
    useDescriptor(descriptorWith(""));
    EXPECT_NE(DescriptorChecks::collect({}).find("high-resolution entry"), std::string::npos);
    useProfile("android");
    // The same bare descriptor raises nothing on a phone profile, even with deep links asked for.
    EXPECT_EQ(DescriptorChecks::collect({ .deepLinks = true }), "");
    useProfile("ios");
    EXPECT_EQ(DescriptorChecks::collect({}), "");
}

TEST_F(DescriptorChecksTest, deepLinksAskForBothBlocksWhateverTheirIndentation)
{
    std::string high = "<requestedDisplayResolution>high</requestedDisplayResolution>";
    useDescriptor(descriptorWith(high));
    auto messages = DescriptorChecks::collect({ .deepLinks = true });
    EXPECT_NE(messages.find("melk://"), std::string::npos);
    EXPECT_NE(messages.find("CFBundleURLSchemes"), std::string::npos);

    auto android = DescriptorChecks::androidBlock("melk");
    // Tabs are removed from one block and line breaks turned into spaces in the other, so the
    // match cannot depend on layout. The iOS block is also found outside InfoAdditions.
    std::erase(android, '\t');
    auto ios = DescriptorChecks::iosBlock("ir.zorvane.melk", "melk");
    std::replace(ios.begin(), ios.end(), '\n', ' ');
    useDescriptor(descriptorWith(high + "<InfoMore><![CDATA[" + ios + "]]></InfoMore>", android));
    EXPECT_EQ(DescriptorChecks::collect({ .deepLinks = true }), "");
    EXPECT_NE(DescriptorChecks::collect({ .developerPage = true }).find("DeveloperPage"), std::string::npos);
}

}
