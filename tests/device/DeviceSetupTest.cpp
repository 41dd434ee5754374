/*
 * Checks that one load call brings together a named device profile and the descriptor from the app
 * folder, and passes on the reason when either fails.
 */
#include "platform/device/DeviceSetup.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

    TEST(DeviceSetup, loadsTheNamedProfileAndTheAppFoldersDescriptor)
    {
        auto setup = DeviceSetup::load("android", ZORV_SOURCE_ROOT);
        ASSERT_TRUE(setup) << setup.error();
        EXPECT_EQ(setup.value().profile.kind(), DeviceKind::Android);
        EXPECT_EQ(setup.value().descriptor.id(), "ir.zorvane.melk");
    }

    TEST(DeviceSetup, failsWithTheReasonOfWhatCouldNotLoad)
    {
        auto unknownProfile = DeviceSetup::load("symbian", ZORV_SOURCE_ROOT);
        ASSERT_FALSE(unknownProfile);
        EXPECT_NE(unknownProfile.error().find("symbian"), std::string::npos);

        // The profile name is valid here, so the error must come from the descriptor, whose path
        // is built from the given folder.
        auto noDescriptor = DeviceSetup::load("android", "/nonexistent");
        ASSERT_FALSE(noDescriptor);
        EXPECT_NE(noDescriptor.error().find("/nonexistent/Data/application.xml"), std::string::npos);
    }

}
}
