#pragma once

#include "platform/core/Subscription.h"
#include "platform/io/XmlElement.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Where the app's store pages live; tests point them at a local server.
struct StoreAddresses {
    std::string packagerPrefix = "air.";
    std::string appStorePage = "https://apps.apple.com";
    std::string appStoreLookup = "https://itunes.apple.com";
    std::string cafeBazaar = "https://cafebazaar.ir";
    std::string googlePlay = "https://play.google.com";
    std::string myket = "https://myket.ir";
};

// What kind of device and platform the app runs on, what its descriptor says, and where its
// pages in the app stores are (probed once and remembered in the store "myIdCode").
class DevicePrefrence {
public:
    DevicePrefrence() = delete;

    static constexpr std::string_view storeName = "myIdCode";
    static constexpr double probeRetryMs = 10'000;

    static inline double tabletMinimomWidth = 5;
    static inline double tabletMinimomHeight = 4;

    static bool isItPC();
    static bool isAndroid();
    static bool isIOS();
    static void itIsNotIOS();
    static bool isTablet();

    static rt::XmlElement const& appDescriptor();
    static std::string const& appDescriptorText();
    static std::string appID();
    static std::string appName();
    static std::string appVersion();
    static std::string publisherID();
    static bool isLandScape();
    static bool isPortrait();
    static bool isFullScreen();
    static std::string const& appCorrectedID();

    static std::string downloadLink_iOS();
    static std::string downloadLink_Android();
    static std::string downloadLink_cafeBazar();
    static std::string downloadLink_playStore();
    static std::string downloadLink_myketStore();
    static void createDownloadLink();

    static void rankThisApp(std::function<void()> onCanseled = {}, std::function<void()> onRedirected = {});
    static bool isRankedBefor();

    static void setStoreAddresses(StoreAddresses addresses);
    // Not smaller than the tablet thresholds in either direction.
    static bool isTabletSize(double widthInches, double heightInches);
    // The id with "-" made "_" and an "A" before parts that are empty or start with a digit;
    // "" when nothing had to change.
    static std::string correctedId(std::string_view appId);
    // The descriptor text without the root element's attributes.
    static std::string withoutRootAttributes(std::string_view descriptor);

private:
    static std::string packageName(std::string_view id);
    static void probeAppStore();
    static void probeCafeBazaar();
    static void probeMyket();
    static void probeGooglePlay(bool withCorrectedId);
    static void redirectToAppStore(std::string const& storeId);
    static void callOnce(std::function<void()>& callback);
};

}
