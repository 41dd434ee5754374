/*
 * Answers questions about the device and the app descriptor, and finds out which store pages the
 * app has. Platform and descriptor answers are worked out on first use and cached in a State held
 * by the current app context. createDownloadLink starts a request for each store whose key is
 * absent from the link store. The handlers write those keys, and the downloadLink getters for iOS,
 * Cafe Bazaar, Google Play and Myket return "" until their key exists. rankThisApp shares the App
 * Store id with the probe, opens a store page and leaves a mark that isRankedBefor reads.
 */
#include "src/toolkit/DevicePrefrence.h"

#include "src/host/AppContext.h"
#include "src/toolkit/dataManager/GlobalStorage.h"

#include "platform/core/JsonError.h"
#include "platform/core/Trace.h"
#include "platform/device/ApplicationDescriptor.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/UrlOpener.h"
#include "platform/io/HttpClient.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"
#include "platform/io/XmlReader.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

    constexpr std::string_view rankedKey = "ranked_id_2";

    enum class PackageId { Plain, Corrected };

    // The stripped text and the tree parsed from it. Both are kept because some questions search
    // the raw text and others look up a child element.
    struct Descriptor {
        std::string text;
        rt::XmlElement xml;
    };

    // Everything worked out or found during the run, kept in the app context.
    struct State {
        std::optional<std::string> operatingSystem;
        std::optional<bool> tablet;
        std::optional<Descriptor> descriptor;
        std::optional<std::string> correctedId;
        // Set by itIsNotIOS and not cleared here; it overrides what the operating system name
        // says.
        bool notIos = false;
        std::shared_ptr<rt::LocalStore> store;
        // The requests and timers are held here so that a later call can cancel or replace the
        // earlier one of its kind.
        rt::Subscription lookup;
        rt::Subscription rateLookup;
        rt::Subscription bazaar;
        rt::Subscription myket;
        rt::Subscription play;
        rt::Subscription retry;
        rt::Subscription playSecondAttempt;
        // Limits the Google Play probe with the corrected id to one follow-up per State, however
        // often createDownloadLink runs.
        bool playSecondAttemptMade = false;
        // These two belong to the latest rankThisApp call and are emptied by callOnce as they run.
        std::function<void()> onCanseled;
        std::function<void()> onRedirected;
    };

    // Lives outside State, so the addresses apply to whichever app context is current.
    StoreAddresses s_addresses;

    State& state() { return AppContext::current().facadeState<State>(); }

    rt::LocalStore& linkStore()
    {
        auto& current = state();
        if (!current.store)
            current.store = AppContext::current().stores().open(DevicePrefrence::storeName, "/");
        return *current.store;
    }

    // Tests presence, not truth: a stored false still counts as a link. Google Play relies on
    // this, since false there means "found under the plain id".
    bool hasLink(std::string_view key) { return !linkStore().get(key).isNullish(); }

    std::string const& operatingSystem()
    {
        auto& current = state();
        if (!current.operatingSystem) {
            std::string lower = AppContext::current().profile().operatingSystem();
            // The cast to unsigned char matters because std::tolower is undefined for negative
            // char values.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            current.operatingSystem = std::move(lower);
        }
        return *current.operatingSystem;
    }

    // Looks for a fragment in the lower-cased system name, so parts must be given in lower case:
    // "lin" matches "Linux 5", while "Lin" would never match.
    bool systemNames(std::string_view part) { return operatingSystem().find(part) != std::string::npos; }

    Descriptor const& descriptor()
    {
        auto& current = state();
        if (!current.descriptor) {
            Descriptor prepared;
            prepared.text = DevicePrefrence::withoutRootAttributes(AppContext::current().descriptor().text());
            auto parsed = rt::XmlReader::parse(prepared.text);
            // When parsing fails, the tree stays as default-constructed but the text is kept, so
            // the aspect ratio and full screen checks still work. The result is cached either way,
            // so the failure is traced once.
            if (parsed)
                prepared.xml = std::move(parsed).value();
            else
                rt::trace("The app descriptor cannot be read: " + parsed.error().message);
            current.descriptor = std::move(prepared);
        }
        return *current.descriptor;
    }

    // Gives "" when the root has no child of that name, so callers cannot tell a missing entry
    // from an empty one.
    std::string descriptorEntry(std::string_view name)
    {
        auto const* entry = descriptor().xml.child(name);
        return entry ? entry->text : std::string();
    }

    // A literal search: the descriptor must spell the element exactly as asked, without blanks
    // inside the tags or around the value.
    bool descriptorContains(std::string_view text)
    {
        return descriptor().text.find(text) != std::string::npos;
    }

    std::string lookupUrl()
    {
        return rt::HttpClient::urlWithQuery(
            s_addresses.appStoreLookup + "/lookup", { { "bundleId", DevicePrefrence::appID() } });
    }

    // The numeric store id of a lookup answer; none when it found nothing or cannot be read.
    std::optional<rt::Value> trackIdOf(rt::HttpResponse const& response)
    {
        // Only JSON errors are caught here; they count as "nothing found", just like a zero
        // resultCount or an absent trackId.
        try {
            rt::Value const answer = rt::Value::fromJson(response.text());
            if (answer["resultCount"].toNumber() == 0)
                return std::nullopt;
            rt::Value const& trackId = answer["results"][0]["trackId"];
            if (trackId.isNullish())
                return std::nullopt;
            return trackId;
        } catch (rt::JsonError const& error) {
            rt::trace("The App Store lookup answer is not JSON:", error.what());
            return std::nullopt;
        }
    }

    void storeAppStoreId(rt::Value const& trackId)
    {
        auto written = linkStore().write("id", trackId);
        if (!written)
            rt::trace("The store links could not be written: " + written.error().message);
    }

    void markRanked()
    {
        auto saved = GlobalStorage::save(rankedKey, true);
        if (!saved)
            rt::trace("The rating mark could not be written: " + saved.error().message);
    }

    void openOutside(std::string const& url)
    {
        auto opened = AppContext::current().urlOpener().open(url);
        if (!opened)
            rt::trace("Could not open " + url + ": " + opened.error());
    }

    // The caller must store the returned subscription in State, where the next request of the same
    // kind looks for the one to cancel.
    rt::Subscription get(std::string url, std::function<void(rt::HttpResponse&)> onComplete,
        std::function<void(rt::HttpError const&)> onError)
    {
        return AppContext::current().http().send({ .method = rt::HttpMethod::Get,
                                                     .url = std::move(url),
                                                     .variables = {},
                                                     .body = {},
                                                     .contentType = {} },
            { .onProgress = {}, .onComplete = std::move(onComplete), .onError = std::move(onError) });
    }

}

void DevicePrefrence::setStoreAddresses(StoreAddresses addresses) { s_addresses = std::move(addresses); }

bool DevicePrefrence::isItPC() { return systemNames("win") || systemNames("mac"); }

bool DevicePrefrence::isAndroid() { return systemNames("lin"); }

bool DevicePrefrence::isIOS() { return !state().notIos && systemNames("iph"); }

void DevicePrefrence::itIsNotIOS() { state().notIos = true; }

bool DevicePrefrence::isTablet()
{
    auto& current = state();
    // Measured once. Changing the tablet thresholds after the first call no longer affects this
    // answer, though isTabletSize itself uses the new values.
    if (!current.tablet) {
        auto const& profile = AppContext::current().profile();
        // Pixels divided by dots per inch give inches: 1536 pixels at 256 dpi are 6 inches.
        double const width = profile.screenResolutionX() / profile.screenDpi();
        double const height = profile.screenResolutionY() / profile.screenDpi();
        current.tablet = isTabletSize(width, height);
    }
    return *current.tablet;
}

bool DevicePrefrence::isTabletSize(double widthInches, double heightInches)
{
    // The limits themselves pass: with the default 5 by 4, a 5 x 4 inch screen is a tablet, while
    // 10 x 3.9 is not. Width and height are not interchangeable.
    return !(widthInches < tabletMinimomWidth || heightInches < tabletMinimomHeight);
}

std::string DevicePrefrence::withoutRootAttributes(std::string_view text)
{
    // Cuts from the first blank after the first "<" up to the next ">", so <application
    // xmlns="x"><id>a</id></application> becomes <application><id>a</id></application>. Text
    // lacking one of these three characters is returned unchanged.
    auto const open = text.find('<');
    if (open == std::string_view::npos)
        return std::string(text);
    auto const blank = text.find(' ', open);
    if (blank == std::string_view::npos)
        return std::string(text);
    auto const close = text.find('>', blank);
    if (close == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, blank)) + std::string(text.substr(close));
}

rt::XmlElement const& DevicePrefrence::appDescriptor() { return descriptor().xml; }

std::string const& DevicePrefrence::appDescriptorText() { return descriptor().text; }

std::string DevicePrefrence::appID() { return AppContext::current().descriptor().id(); }

std::string DevicePrefrence::appName() { return descriptorEntry("name"); }

std::string DevicePrefrence::appVersion() { return descriptorEntry("versionNumber"); }

std::string DevicePrefrence::publisherID() { return AppContext::current().descriptor().publisherId(); }

bool DevicePrefrence::isLandScape() { return descriptorContains("<aspectRatio>landscape</aspectRatio>"); }

bool DevicePrefrence::isPortrait() { return descriptorContains("<aspectRatio>portrait</aspectRatio>"); }

bool DevicePrefrence::isFullScreen() { return descriptorContains("<fullScreen>true</fullScreen>"); }

std::string DevicePrefrence::correctedId(std::string_view appId)
{
    // Traced for "com.my-app.2go": the dash gives "com.my_app.2go", then the part "2go" gets its
    // letter and the result is "com.my_app.A2go". "com.my.app" needs nothing and gives "".
    std::string dashless(appId);
    bool changed = false;
    for (char& c : dashless) {
        if (c == '-') {
            c = '_';
            changed = true;
        }
    }
    std::string joined;
    std::string_view rest = dashless;
    while (true) {
        auto const dot = rest.find('.');
        std::string_view const part = rest.substr(0, dot);
        // The empty test must come first, because front() on an empty view is undefined.
        if (part.empty() || std::isdigit(static_cast<unsigned char>(part.front()))) {
            joined += 'A';
            changed = true;
        }
        joined += part;
        // The last part has no dot after it. Leaving only here, after the part was appended,
        // handles an id without dots and an empty id, which becomes "A".
        if (dot == std::string_view::npos)
            break;
        joined += '.';
        rest.remove_prefix(dot + 1);
    }
    return changed ? joined : std::string();
}

std::string const& DevicePrefrence::appCorrectedID()
{
    auto& current = state();
    // The optional separates "not computed yet" from the valid result "", so an id that needs no
    // correction is not checked again.
    if (!current.correctedId)
        current.correctedId = correctedId(appID());
    return *current.correctedId;
}

// Adds the packager prefix that the store ids carry: with the default, "com.my.app" becomes
// "air.com.my.app".
std::string DevicePrefrence::packageName(std::string_view id)
{
    return s_addresses.packagerPrefix + std::string(id);
}

std::string DevicePrefrence::downloadLink_iOS()
{
    rt::Value const& id = linkStore().get("id");
    return id.isNullish() ? std::string() : s_addresses.appStorePage + "/app/id" + id.toText();
}

// Needs no probe and no stored key, so this link is available at once, unlike the others.
std::string DevicePrefrence::downloadLink_Android() { return "market://details?id=" + packageName(appID()); }

std::string DevicePrefrence::downloadLink_cafeBazar()
{
    return hasLink("cafeid") ? s_addresses.cafeBazaar + "/app/" + packageName(appID()) : std::string();
}

std::string DevicePrefrence::downloadLink_playStore()
{
    rt::Value const& corrected = linkStore().get("playStoreid");
    if (corrected.isNullish())
        return {};
    // The stored flag picks the id that the probe succeeded with. For "com.my-app", true leads to
    // "air.com.my_app" and false to "air.com.my-app".
    return s_addresses.googlePlay
        + "/store/apps/details?id=" + packageName(corrected.toBoolean() ? appCorrectedID() : appID());
}

std::string DevicePrefrence::downloadLink_myketStore()
{
    return hasLink("myketid3") ? s_addresses.myket + "/app/" + packageName(appID()) : std::string();
}

// Can be called repeatedly: stores already found are skipped, and a probe still running is
// cancelled and started afresh.
void DevicePrefrence::createDownloadLink()
{
    if (!hasLink("id"))
        probeAppStore();
    if (!hasLink("cafeid"))
        probeCafeBazaar();
    if (!hasLink("myketid3"))
        probeMyket();
    if (!hasLink("playStoreid"))
        probeGooglePlay(false);
}

void DevicePrefrence::probeAppStore()
{
    auto& current = state();
    current.lookup.cancel();
    current.lookup = get(
        lookupUrl(),
        [](rt::HttpResponse& response) {
            // An answer without an id stores nothing and sets no timer, so the App Store is asked
            // again only by a later createDownloadLink call. Only a request error leads to the
            // timed retry.
            if (auto trackId = trackIdOf(response))
                storeAppStoreId(*trackId);
        },
        [](rt::HttpError const&) {
            // Offline: the whole pass runs again, for the probes still missing.
            state().retry
                = AppContext::current().loop().setTimeout(probeRetryMs, [] { createDownloadLink(); });
        });
}

void DevicePrefrence::probeCafeBazaar()
{
    auto& current = state();
    current.bazaar.cancel();
    current.bazaar = get(
        s_addresses.cafeBazaar + "/app/" + packageName(appID()),
        [](rt::HttpResponse&) { linkStore().set("cafeid", true); }, [](rt::HttpError const&) {});
}

void DevicePrefrence::probeMyket()
{
    auto& current = state();
    current.myket.cancel();
    current.myket = get(
        s_addresses.myket + "/app/" + packageName(appID()),
        [](rt::HttpResponse& response) {
            std::string const page = response.text();
            std::string const id = appID();
            std::size_t mentions = 0;
            // Counts mentions that do not overlap. The empty check is needed because find with an
            // empty id would match at the same position forever.
            for (auto at = page.find(id); !id.empty() && at != std::string::npos;
                 at = page.find(id, at + id.size()))
                ++mentions;
            // A single mention of the id is not enough to count as the app's page; the link is
            // stored from the second one on.
            if (mentions >= 2)
                linkStore().set("myketid3", true);
        },
        [](rt::HttpError const&) {});
}

void DevicePrefrence::probeGooglePlay(bool withCorrectedId)
{
    auto& current = state();
    current.play.cancel();
    std::string const id = withCorrectedId ? appCorrectedID() : appID();
    current.play = get(
        s_addresses.googlePlay + "/store/apps/details?id=" + packageName(id),
        [withCorrectedId](rt::HttpResponse&) { linkStore().set("playStoreid", withCorrectedId); },
        [withCorrectedId](rt::HttpError const&) {
            auto& now = state();
            // The corrected id is tried only after the plain one failed, only if it differs from
            // it, and only once.
            if (withCorrectedId || appCorrectedID().empty() || now.playSecondAttemptMade)
                return;
            now.playSecondAttemptMade = true;
            // A new request may not replace the one whose handler is running: start it on the next turn.
            now.playSecondAttempt = AppContext::current().loop().setTimeout(0, [] { probeGooglePlay(true); });
        });
}

// Empties the stored callback before running it, so a callback that calls rankThisApp again can
// store new ones without having them wiped afterwards. The explicit reset is needed because a
// moved-from std::function has an unspecified state.
void DevicePrefrence::callOnce(std::function<void()>& callback)
{
    auto call = std::move(callback);
    callback = {};
    if (call)
        call();
}

void DevicePrefrence::redirectToAppStore(std::string const& storeId)
{
    callOnce(state().onRedirected);
    openOutside(s_addresses.appStorePage + "/app/id" + storeId);
    markRanked();
}

// Ends in at most one of the two callbacks. Off iOS it goes straight to the market link; on iOS it
// uses the stored id or looks it up first. A new call replaces the callbacks of an unfinished one
// without running them.
void DevicePrefrence::rankThisApp(std::function<void()> onCanseled, std::function<void()> onRedirected)
{
    auto& current = state();
    current.onCanseled = std::move(onCanseled);
    current.onRedirected = std::move(onRedirected);
    if (!isIOS()) {
        callOnce(current.onRedirected);
        openOutside(downloadLink_Android());
        markRanked();
        return;
    }
    rt::Value const& stored = linkStore().get("id");
    if (!stored.isNullish()) {
        redirectToAppStore(stored.toText());
        return;
    }
    // A lookup left from an earlier call would otherwise answer into the new callbacks.
    current.rateLookup.cancel();
    current.rateLookup = get(
        lookupUrl(),
        [](rt::HttpResponse& response) {
            auto trackId = trackIdOf(response);
            if (!trackId) {
                callOnce(state().onCanseled);
                return;
            }
            // Stored before redirecting, so the next rating, and createDownloadLink too, can do
            // without a lookup.
            storeAppStoreId(*trackId);
            redirectToAppStore(trackId->toText());
        },
        [](rt::HttpError const&) { callOnce(state().onCanseled); });
}

// Checks only that something is stored under the key, not what its value is.
bool DevicePrefrence::isRankedBefor() { return !GlobalStorage::load(rankedKey).isNull(); }

}
