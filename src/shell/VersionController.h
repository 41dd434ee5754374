#pragma once

#include "platform/core/Subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class LocalStore;
}

namespace app {

// The forced-update check: fetches the version file, keeps the last readable one in the store
// "versionControll" for offline starts, and runs the ok or the outdated action.
class VersionController {
public:
    VersionController() = delete;

    static constexpr std::string_view storeName = "versionControll";
    static constexpr std::string_view storeKey = "version";

    // Exactly one action runs when the check ends on a received or stored file.
    static void controllVersion(
        std::function<void()> onDone, std::function<void()> onFaild, std::string url, std::string appVersion);
    // Both unset until the check finds the app outdated.
    static std::optional<std::string> const& hintText();
    static std::optional<std::string> const& appStoreURL();

    // The app is current when its version reaches the server's. Both texts are read with
    // missing parts as 0, and only the first two parts count; a server id that is no version
    // counts as current.
    static bool isCurrent(std::string_view appVersion, std::string_view serverVersion);
    static double versionNumber(std::string_view version);

private:
    struct State {
        std::function<void()> onDone;
        std::function<void()> onFaild;
        std::string currentVersion;
        rt::Subscription versionControll;
        std::optional<std::string> hintText;
        std::optional<std::string> appStoreURL;
        std::shared_ptr<rt::LocalStore> lastData;
    };
    static State& state();
    static rt::LocalStore& lastData();
    static void onVersinoStringReceved(std::string const& text);
    static void noConnection();
    static void controllCashedDatas();
    static void run(std::function<void()> const& action);
};

}
