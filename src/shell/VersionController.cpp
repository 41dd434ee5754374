/*
 * Decides whether the app's version is recent enough, using a version file fetched from a server.
 * A readable answer is stored and then read back from the store, so a fresh file and an offline
 * start share the same check. The outcome is reported through two callbacks: onDone when the app
 * may go on, onFaild when the server names a higher version. The callbacks, the version and the
 * results live in state kept with the AppContext, so one check at a time is supported.
 */
#include "src/shell/VersionController.h"

#include "src/host/AppContext.h"
#include "src/shell/support/XmlText.h"
#include "src/toolkit/DevicePrefrence.h"

#include "platform/core/Number.h"
#include "platform/core/Trace.h"
#include "platform/io/HttpClient.h"
#include "platform/io/LocalStores.h"
#include "platform/io/XmlReader.h"

#include <cmath>
#include <vector>

namespace app {

namespace {

    // Splits at each dot and keeps empty pieces: "1.10.2" gives three parts, "1." gives "1" and an
    // empty one, and empty text gives one empty part.
    std::vector<std::string> parts(std::string_view text)
    {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (true) {
            auto dot = text.find('.', start);
            out.emplace_back(
                text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
            if (dot == std::string_view::npos)
                return out;
            start = dot + 1;
        }
    }

    // "major.minor" with the minor part padded to five digits, so 1.10 is above 1.9.
    std::string normalised(std::string_view version)
    {
        auto split = parts(version);
        // Guarantees that split[1] exists: "2" becomes 2, 0, 0. Parts after the second are
        // ignored, so 1.9.2 and 1.9.7 count as equal.
        while (split.size() < 3)
            split.emplace_back("0");
        auto minor = split[1];
        // "1.9" becomes "1.00009" and "1.10" becomes "1.00010", which compare correctly as
        // decimals. A minor part longer than five digits is left as it is.
        if (minor.size() < 5)
            minor.insert(0, 5 - minor.size(), '0');
        return split[0] + "." + minor;
    }

    std::string textOf(rt::XmlElement const& root, std::string_view name)
    {
        return XmlText::of(root.child(name));
    }

}

VersionController::State& VersionController::state() { return AppContext::current().facadeState<State>(); }

rt::LocalStore& VersionController::lastData()
{
    auto& kept = state();
    // Opened on first use and then reused.
    if (!kept.lastData)
        kept.lastData = AppContext::current().stores().open(storeName, "/");
    return *kept.lastData;
}

void VersionController::controllVersion(
    std::function<void()> onDone, std::function<void()> onFaild, std::string url, std::string appVersion)
{
    // Stored before the request is sent, because the answer handlers capture nothing and read
    // everything from here. A second call replaces the callbacks of the first.
    auto& kept = state();
    kept.onDone = std::move(onDone);
    kept.onFaild = std::move(onFaild);
    kept.currentVersion = std::move(appVersion);
    rt::trace("VersionController: asking", url);
    kept.versionControll = AppContext::current().http().send({ .url = std::move(url) },
        { .onProgress = {},
            .onComplete = [](rt::HttpResponse& response) { onVersinoStringReceved(response.text()); },
            .onError =
                [](rt::HttpError const& error) {
                    // These two kinds end the check here: the stored copy is not consulted and
                    // neither callback runs. Other errors count as having no connection.
                    if (error.kind == rt::HttpErrorKind::Tls || error.kind == rt::HttpErrorKind::Malformed) {
                        rt::trace("VersionController: the version file did not arrive:", error.message);
                        return;
                    }
                    noConnection();
                } });
}

std::optional<std::string> const& VersionController::hintText() { return state().hintText; }

std::optional<std::string> const& VersionController::appStoreURL() { return state().appStoreURL; }

void VersionController::onVersinoStringReceved(std::string const& text)
{
    rt::trace("VersionController: version file received");
    // Text that is not XML never replaces the stored copy, and the app goes on.
    if (!rt::XmlReader::parse(text)) {
        run(state().onDone);
        return;
    }
    // A failed write is only traced; the check then works with whatever the store holds.
    if (auto written = lastData().write(storeKey, rt::Value(text)); !written)
        rt::trace("VersionController: cannot keep the version file:", written.error().message);
    controllCashedDatas();
}

void VersionController::noConnection()
{
    rt::trace("VersionController: no connection to the version file; the stored copy decides");
    controllCashedDatas();
}

void VersionController::controllCashedDatas()
{
    auto const& stored = lastData().get(storeKey);
    auto root = rt::XmlReader::parse(stored.isText() ? stored.asText() : std::string {});
    // No readable copy means there is nothing to compare with, so the app is let through.
    if (!root) {
        run(state().onDone);
        return;
    }
    if (isCurrent(state().currentVersion, textOf(root.value(), "id"))) {
        run(state().onDone);
        return;
    }
    // Both texts are set before the callback runs, so onFaild can read them through hintText and
    // appStoreURL.
    state().hintText = textOf(root.value(), "text");
    state().appStoreURL = textOf(root.value(), DevicePrefrence::isIOS() ? "url_ios" : "url_android");
    run(state().onFaild);
}

void VersionController::run(std::function<void()> const& action)
{
    // Calling an empty std::function would throw, so either callback may be left out.
    if (action)
        action();
}

// Compares as numbers where possible, so app 1.10 passes against server 1.9. A server version that
// is not a number lets the app through; an app version that is not one passes only if its
// normalised text equals the server's.
bool VersionController::isCurrent(std::string_view appVersion, std::string_view serverVersion)
{
    double server = versionNumber(serverVersion);
    if (std::isnan(server))
        return true;
    double app = versionNumber(appVersion);
    if (std::isnan(app))
        return normalised(appVersion) == normalised(serverVersion);
    return app >= server;
}

double VersionController::versionNumber(std::string_view version)
{
    return rt::toNumber(normalised(version));
}

}
