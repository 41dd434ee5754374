/*
 * Builds advice for the developer about what the app's descriptor and project still lack. Each
 * expected block is searched for in the descriptor text, and a missing one is added to the message
 * together with the text to paste. The block builders supply both the search pattern and the
 * advice, so editing one changes what is accepted as well as what is shown.
 */
#include "src/shell/support/DescriptorChecks.h"

#include "src/persian/StringFunctions.h"
#include "src/shell/appManager/DeveloperPage.h"
#include "src/shell/support/ShellArtwork.h"
#include "src/toolkit/DevicePrefrence.h"

#include <exception>

namespace app {

namespace {

    // Spaces and tabs are removed from both sides, so indentation does not matter. It remains a
    // plain substring search: the same elements in another order count as missing.
    bool descriptorHolds(std::string_view block)
    {
        auto flat = StringFunctions::clearSpacesAndTabs(DevicePrefrence::appDescriptorText());
        return flat.find(StringFunctions::clearSpacesAndTabs(block)) != std::string::npos;
    }

}

// Returns an empty string when nothing is missing. The descriptor is examined on a PC only,
// whereas the developer page check depends on its option alone.
std::string DescriptorChecks::collect(DescriptorCheckOptions options)
{
    std::string messages;
    auto appId = DevicePrefrence::appID();
    auto scheme = urlScheme(appId);
    bool desktop = DevicePrefrence::isItPC();
    if (options.deepLinks && desktop && !descriptorHolds(androidBlock(scheme)))
        messages += "Add this activity to the application element of the Android manifest additions, so that "
                    "the app can be opened with URI calls like "
            + scheme + "://\n\n" + androidBlock(scheme);
    if (options.deepLinks && desktop && !descriptorHolds(iosBlock(appId, scheme)))
        messages
            += "Add this entry to the iPhone InfoAdditions of the manifest, so that the app can be opened "
               "with URI calls like "
            + scheme + "://\n\n" + iosBlock(appId, scheme);
    // The iOS descriptor keeps App Transport Security on: the app is not asked to allow
    // arbitrary clear-text loads.
    if (desktop && !descriptorHolds(highResolutionEntry))
        messages
            += "Add the high-resolution entry to the iPhone part of the manifest to prevent bad resolution "
               "on iPhone:\n\t"
            + std::string(highResolutionEntry) + "\n\n";
    if (options.developerPage)
        messages += developerPageProblem();
    return messages;
}

// Tests the class by actually creating it; a null result and an exception both turn into advice,
// so the caller sees no throw from the creation.
std::string DescriptorChecks::developerPageProblem()
{
    std::string const advice
        = "Add a clip class derived from DeveloperPage to the project and draw its interface: ";
    try {
        if (!ShellArtwork::create(DeveloperPage::className))
            return advice + "no class is registered as " + DeveloperPage::className + ".";
    } catch (std::exception const& error) {
        return advice + error.what();
    }
    return {};
}

// Takes the part after the last dot: com.example.shop gives shop, and an id without a dot is used
// whole.
std::string DescriptorChecks::urlScheme(std::string_view appId)
{
    auto dot = appId.rfind('.');
    return std::string(dot == std::string_view::npos ? appId : appId.substr(dot + 1));
}

// The second filter makes links work: VIEW with BROWSABLE lets a browser open the app, and DEFAULT
// lets it receive implicit intents.
std::string DescriptorChecks::androidBlock(std::string_view scheme)
{
    return "<activity>\n\t<intent-filter>\n\t\t<action android:name=\"android.intent.action.MAIN\"/>\n\t\t"
           "<category "
           "android:name=\"android.intent.category.LAUNCHER\"/>\n\t</intent-filter>\n\t<intent-filter>\n\t\t"
           "<action android:name=\"android.intent.action.VIEW\"/>\n\t\t"
           "<category android:name=\"android.intent.category.BROWSABLE\"/>\n\t\t"
           "<category android:name=\"android.intent.category.DEFAULT\"/>\n\t\t<data android:scheme=\""
        + std::string(scheme) + "\"/>\n\t</intent-filter>\n</activity>\n";
}

// The full app id names the URL type, while the scheme is just its last part.
std::string DescriptorChecks::iosBlock(std::string_view appId, std::string_view scheme)
{
    return "<key>CFBundleURLTypes</key>\n<array>\n\t<dict>\n\t\t<key>CFBundleURLName</key>\n\t\t<string>"
        + std::string(appId) + "</string>\n\t\t<key>CFBundleURLSchemes</key>\n\t\t<array>\n\t\t\t<string>"
        + std::string(scheme) + "</string>\n\t\t</array>\n\t</dict>\n</array>\n";
}

}
