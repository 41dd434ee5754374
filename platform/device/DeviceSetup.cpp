/*
 * Looks up the profile before reading the descriptor, so an unknown profile name fails without the
 * file being opened; the first failure is the one reported.
 */
#include "platform/device/DeviceSetup.h"

namespace rt {

Result<DeviceSetup> DeviceSetup::load(std::string_view profileName, std::filesystem::path const& appFolder)
{
    auto profile = DeviceProfile::named(profileName);
    if (!profile)
        return fail(profile.error());
    auto descriptor = ApplicationDescriptor::load(appFolder / "Data/application.xml");
    if (!descriptor)
        return fail(descriptor.error());
    return DeviceSetup { std::move(profile).value(), std::move(descriptor).value() };
}

}
