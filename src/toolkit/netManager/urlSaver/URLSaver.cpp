/*
 * Serves remote files from copies on disk, through two persistent stores shared by all instances:
 * one maps a URL to its copy, the other to the time of saving. load() begins with cansel(), then
 * either goes straight to deliver() or calls download(), whose answer becomes a file in
 * onDownloaded() before deliver() runs. deliver() posts the last step to the loop, where
 * finishDelivery() sends LOAD_COMPLETE or, when the copy turns out to be gone, drops its entry and
 * loads anew. Failed transfers come back to download() by a timer.
 */
#include "src/toolkit/netManager/urlSaver/URLSaver.h"

#include "src/host/AppContext.h"
#include "src/toolkit/netManager/urlSaver/URLSaverEvent.h"

#include "platform/core/EventLoop.h"
#include "platform/core/Trace.h"
#include "platform/core/Utf8.h"
#include "platform/io/FileRoots.h"
#include "platform/io/Files.h"
#include "platform/io/HttpClient.h"
#include "platform/io/LocalStore.h"
#include "platform/io/LocalStores.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace app {

namespace fs = std::filesystem;

namespace {

    // The two stores, opened once for the run and shared by every cache object.
    struct CacheState {
        // Online URL to the file URL of its copy. An entry that is not text counts as no copy.
        std::shared_ptr<rt::LocalStore> map;
        // Online URL to the wall clock time at which its copy was written.
        std::shared_ptr<rt::LocalStore> times;
        // Limit for loads that bring no date of their own. At 0 no positive saving time is older,
        // so such a load updates nothing that has a time.
        double acceptableDate = 0;
    };

    // Opens both stores on the first call; map is the marker for both, so they must be opened
    // together.
    CacheState& cache()
    {
        auto& context = AppContext::current();
        auto& state = context.facadeState<CacheState>();
        if (!state.map) {
            state.map = context.stores().open(URLSaver::mapStoreName, "/");
            state.times = context.stores().open(URLSaver::timeStoreName, "/");
        }
        return state;
    }

    // A failed write is traced and otherwise ignored; callers go on with the values in memory.
    void flush(rt::LocalStore& store)
    {
        auto written = store.flush();
        if (!written)
            rt::trace("The download cache could not write " + store.name() + ": " + written.error().message);
    }

    // 64-bit FNV-1a: xor in a byte, then multiply, wrapping on overflow. The same text gives the
    // same 16 hex digits in every run, which names kept on disk depend on.
    std::string shortHash(std::string_view text)
    {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        for (char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3ULL;
        }
        // 16 digits and the terminating zero.
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
        return digits;
    }

    // The last `count` code points of a UTF-8 text.
    // Counted as rt::Utf8 decodes (a malformed byte is one code point).
    std::string lastCodePoints(std::string const& text, std::size_t count)
    {
        std::vector<std::size_t> starts;
        for (std::size_t at = 0; at < text.size(); at += rt::Utf8::decodeAt(text, at).length)
            starts.push_back(at);
        // With "abcd" and a count of 3 the starts are 0, 1, 2, 3; the cut is at starts[1], giving
        // "bcd". Cutting at a start keeps a multi-byte character whole.
        return starts.size() <= count ? text : text.substr(starts[starts.size() - count]);
    }

    // Ignores case and matches anywhere, so ".PDF" counts. No extension means no PDF.
    bool containsPdf(std::optional<std::string> const& extension)
    {
        if (!extension)
            return false;
        std::string lower = *extension;
        std::transform(lower.begin(), lower.end(), lower.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower.find("pdf") != std::string::npos;
    }

    // Compares whole path components, so "/data/app2" is not inside "/data/app", as a text prefix
    // would have it. The path must already be canonical, since only the folder is resolved here.
    bool isInside(fs::path const& path, fs::path const& folder)
    {
        std::error_code ignored;
        fs::path const root = fs::weakly_canonical(folder, ignored);
        auto const [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
        return rootEnd == root.end();
    }

    // A size that cannot be read is reported as 0, which finishDelivery() treats like an empty
    // file.
    std::uintmax_t fileSize(fs::path const& file)
    {
        std::error_code error;
        auto const size = fs::file_size(file, error);
        return error ? 0 : size;
    }

}

URLSaver::URLSaver(URLSaverDelivery delivery)
    : m_delivery(delivery)
{
}

URLSaver::~URLSaver() = default;

// The first slash goes together with the scheme in front of it. With h as the host, what remains
// is "/h/a/b.jpg?x=1", which becomes "hab.jpgQx1". Different URLs can end up with one name, for
// instance "a/b" and "ab" after the host; uniqueFile() separates them.
std::string URLSaver::localFileName(std::string_view url, std::optional<std::string> const& extension,
    std::optional<std::string> const& fileName)
{
    std::string name(url);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (auto const slash = name.find('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    std::replace(name.begin(), name.end(), '?', 'Q');
    std::erase_if(name, [](char c) { return c == '/' || c == '=' || c == ':'; });
    // The end of the name is kept, as that is where the file's own name and query stand.
    name = lastCodePoints(name, maxNameLength);
    // A given name replaces the derived one completely and is not shortened.
    if (fileName)
        name = *fileName;
    // Looked for anywhere in the name: "a.pdfQx1" already holds ".pdf" and stays as it is. An
    // appended extension comes on top of maxNameLength.
    if (extension && !extension->empty() && name.find(*extension) == std::string::npos)
        name += *extension;
    return name;
}

std::vector<fs::path> URLSaver::cacheFolders()
{
    auto const& roots = AppContext::current().roots();
    return { roots.folder(rt::FileRoot::Storage) / "offlines",
        roots.folder(rt::FileRoot::Documents) / "offlines" };
}

// Chooses the folder by the extension passed to load(), not by the URL's ending, and creates it
// when needed.
fs::path URLSaver::uniqueFile(std::string const& name) const
{
    fs::path const folder
        = AppContext::current().roots().folder(
              containsPdf(m_fileExtention) ? rt::FileRoot::Documents : rt::FileRoot::Storage)
        / "offlines";
    std::error_code ignored;
    // A failure here is not reported at this point; it shows when the file is written.
    fs::create_directories(folder, ignored);

    // A name must stay one file inside the folder.
    std::string safe = name;
    // A caller's own file name arrives here unfiltered, so separators are removed: "../x" becomes
    // "..x".
    std::erase_if(safe, [](char c) { return c == '/' || c == '\\' || c == '\0'; });
    // Nothing left, or a name that means a folder: the URL's hash serves as the name.
    if (safe.empty() || safe == "." || safe == "..")
        safe = "u" + shortHash(m_onlineURL);

    // Two URLs never share a file: when the plain name is taken by another URL, the name
    // takes a hash of the whole URL in front.
    fs::path file = folder / safe;
    // The store holds file URLs, so the comparison needs the same form.
    std::string const fileUrl = rt::FileRoots::toFileUrl(file);
    auto const& mapped = cache().map->values();
    for (std::size_t i = 0; i < mapped.size(); ++i) {
        // An entry of this same URL is passed over, so an update gets its earlier plain name back
        // and replaces that file.
        if (mapped.keyAt(i) != m_onlineURL && mapped.valueAt(i).isText()
            && mapped.valueAt(i).asText() == fileUrl)
            return folder / (shortHash(m_onlineURL) + "_" + safe);
    }
    return file;
}

// Accepts a file URL, an absolute path, or a path relative to the application folder, and gives
// the canonical path of a regular file or nothing.
std::optional<fs::path> URLSaver::readableLocalPath(std::string const& address) const
{
    auto const& roots = AppContext::current().roots();
    std::optional<fs::path> candidate;
    if (address.starts_with("file:"))
        candidate = rt::FileRoots::fromFileUrl(address);
    else if (fs::path(address).is_absolute())
        candidate = fs::path(address);
    else
        candidate = roots.folder(rt::FileRoot::Application) / address;
    if (!candidate)
        return std::nullopt;
    std::error_code error;
    // Resolved before the folder check, so that ".." parts and symbolic links are judged by where
    // they lead.
    fs::path const resolved = fs::weakly_canonical(*candidate, error);
    if (error)
        return std::nullopt;
    // Every root of the app: pictures the app wrote to a temporary file load too.
    bool const allowed = std::ranges::any_of(std::array { rt::FileRoot::Application, rt::FileRoot::Storage,
                                                 rt::FileRoot::Documents, rt::FileRoot::Temporary },
        [&](rt::FileRoot root) { return isInside(resolved, roots.folder(root)); });
    if (!allowed || !fs::is_regular_file(resolved, error))
        return std::nullopt;
    return resolved;
}

bool URLSaver::load(std::string const& url, std::optional<rt::Date> acceptableDate,
    std::optional<std::string> extension, std::optional<std::string> fileName)
{
    // 1. One load at a time: whatever ran before stops.
    cansel();
    m_onlineURL = url;
    m_acceptableDate = acceptableDate;
    m_fileExtention = std::move(extension);
    m_fileNameOnStorage = std::move(fileName);
    m_offlineURL.clear();
    m_bytes.reset();
    m_isUpdateDownload = false;

    // 2. Nothing to load.
    if (url.empty()) {
        rt::trace("Requested Url is ''. are you serius??");
        return false;
    }

    // 3. A local file is its own copy, read only inside the app's folders.
    if (!url.starts_with("http")) {
        auto local = readableLocalPath(url);
        if (!local) {
            rt::trace("Local file is missing or outside the app's folders: " + url);
            return false;
        }
        m_offlineURL = rt::FileRoots::toFileUrl(*local);
        deliver(m_offlineURL);
        return true;
    }

    // 4. to 7. A remembered copy is delivered at once; a stale one is also updated.
    auto& state = cache();
    rt::Value const& mapped = state.map->get(url);
    if (!mapped.isText()) {
        download(false);
        return false;
    }
    rt::Value const& savedAt = state.times->get(url);
    // The date of this load wins over the one shared by all cache objects.
    double const acceptable = m_acceptableDate ? m_acceptableDate->time() : state.acceptableDate;
    // A copy without a saving time is stale. Otherwise the test is strict: with a limit of 1000, a
    // time of 999 is updated and 1000 is not. download(true) sets the flag that later keeps
    // finishDelivery() from cancelling the update, so one load can complete twice, first with the
    // old copy and then with the new.
    if (savedAt.isNullish() || savedAt.toNumber() < acceptable)
        download(true);
    deliver(mapped.asText());
    return true;
}

// isUpdate tells the later steps whether an older copy is already on its way to the listener.
void URLSaver::download(bool isUpdate)
{
    m_isUpdateDownload = isUpdate;
    m_download = AppContext::current().http().send(
        { .method = rt::HttpMethod::Get, .url = m_onlineURL, .variables = {}, .body = {}, .contentType = {} },
        {
            .onProgress =
                [this](rt::HttpProgress const& progress) {
                    // An unknown or zero total gives 0 instead of a division by zero; 50 of 200
                    // bytes gives 0.25.
                    double const fraction = progress.total && *progress.total > 0
                        ? double(progress.loaded) / double(*progress.total)
                        : 0;
                    dispatchEvent(URLSaverEvent(URLSaverEvent::LOADING, fraction));
                },
            .onComplete = [this](rt::HttpResponse& response) { onDownloaded(std::move(response.body)); },
            .onError = [this](rt::HttpError const&) { onTransportFailure(); },
        });
}

// Runs for first downloads and updates alike; the entry in the stores changes after the old file
// has been dealt with.
void URLSaver::onDownloaded(rt::Bytes bytes)
{
    // 2. An empty answer counts as a transport failure.
    if (bytes.empty()) {
        onTransportFailure();
        return;
    }
    // 3. The file takes the place of an older one of the same name.
    auto const received = std::make_shared<rt::Bytes const>(std::move(bytes));
    // Kept in memory, so deliver() need not read the file back.
    if (m_delivery == URLSaverDelivery::BytesAndURL)
        m_bytes = received;
    fs::path const file = uniqueFile(localFileName(m_onlineURL, m_fileExtention, m_fileNameOnStorage));
    std::string const fileUrl = rt::FileRoots::toFileUrl(file);
    auto& state = cache();
    std::error_code error;
    if (fs::exists(file, error) && !fs::remove(file, error)) {
        rt::trace("The old copy could not be replaced: " + file.string());
        state.map->set(m_onlineURL, fileUrl);
        return;
    }
    // 4. Write the copy, remember it and when it was saved.
    m_isUpdateDownload = false;
    auto written = rt::Files::write(file, *received);
    if (!written) {
        // Nothing is remembered for a copy that is not there. Bytes at hand are still
        // delivered; a holder that wants the file only waits for the next attempt.
        rt::trace("The copy could not be written: " + written.error().message);
        if (m_bytes)
            deliver(fileUrl);
        else
            m_retry = AppContext::current().loop().setTimeout(retryDelayMs, [this] { download(false); });
        return;
    }
    // Both stores are set after the file exists. The times are flushed first: if the run ends
    // between the two flushes, a new URL has a time but no path, and load() takes it as not saved.
    state.map->set(m_onlineURL, fileUrl);
    state.times->set(m_onlineURL, AppContext::current().loop().wallClock());
    flush(*state.times);
    flush(*state.map);
    // 5. Deliver once the writer is done, on a later turn.
    deliver(fileUrl);
}

// Reached by a transport error and by an empty answer.
void URLSaver::onTransportFailure()
{
    // 1. The stale copy has been delivered already.
    if (m_isUpdateDownload)
        return;
    // 2. Another cache object may have saved it meanwhile.
    rt::Value const& mapped = cache().map->get(m_onlineURL);
    if (mapped.isText()) {
        deliver(mapped.asText());
        return;
    }
    // 3. Try again later, until it works or the load is cancelled.
    m_retry = AppContext::current().loop().setTimeout(retryDelayMs, [this] { download(false); });
}

// Fixes the URL now and leaves file access and the event to a later turn, so load() returns before
// its listener hears of it.
void URLSaver::deliver(std::string const& localURL)
{
    m_offlineURL = localURL;
    // An address that is no file URL becomes an empty path, which finishDelivery() takes as
    // missing.
    fs::path const file = rt::FileRoots::fromFileUrl(localURL).value_or(fs::path());
    bool const isLocalPath = !m_onlineURL.starts_with("http");
    m_fileWork = AppContext::current().loop().post([this, file, isLocalPath] {
        // Read from disk when no download has left the bytes here already. A failed read leaves
        // m_bytes null.
        if (m_delivery == URLSaverDelivery::BytesAndURL && !m_bytes && fs::is_regular_file(file)) {
            auto read = rt::Files::read(file);
            if (read)
                m_bytes = std::make_shared<rt::Bytes const>(std::move(read).value());
        }
        finishDelivery(file, isLocalPath);
    });
}

// Decides between sending LOAD_COMPLETE and fetching the file again.
void URLSaver::finishDelivery(fs::path const& file, bool isLocalPath)
{
    std::error_code ignored;
    bool const exists = !file.empty() && fs::is_regular_file(file, ignored);
    // An existing local path is delivered as it is, empty or not: reloading it would find the same file.
    bool const good = (exists && (fileSize(file) > 0 || isLocalPath)) || m_bytes;
    if (good) {
        m_retry.cancel();
        // An update still running is left alone, as its newer copy is yet to come.
        if (!m_isUpdateDownload)
            m_download.cancel();
        auto bytes = m_delivery == URLSaverDelivery::BytesAndURL ? m_bytes : nullptr;
        if (m_delivery == URLSaverDelivery::OfflineURLOnly)
            m_bytes.reset();
        dispatchEvent(URLSaverEvent(URLSaverEvent::LOAD_COMPLETE, 1, std::move(bytes), m_offlineURL));
        return;
    }
    rt::trace("Offline url is not exists : " + m_offlineURL);
    rt::trace("So I have to download it again from " + m_onlineURL);
    // The entry must go before load() is called; otherwise load() would find the same dead copy
    // and come back here again and again.
    deletFileIfExists(m_onlineURL);
    std::string const url = m_onlineURL;
    load(url, m_acceptableDate, m_fileExtention, m_fileNameOnStorage);
}

// The online and offline URL and the bytes stay readable until the next load() resets them.
void URLSaver::cansel()
{
    m_fileWork.cancel();
    m_retry.cancel();
    m_download.cancel();
    m_isUpdateDownload = false;
}

// True means an entry was found and dropped from both stores, even if its file was already gone or
// could not be removed.
bool URLSaver::deletFileIfExists(std::string const& url)
{
    auto& state = cache();
    rt::Value const& mapped = state.map->get(url);
    if (mapped.isNullish()) {
        rt::trace("i can not find your image");
        return false;
    }
    // The path comes out of the entry, so the file is handled before the entry is removed.
    if (auto file = rt::FileRoots::fromFileUrl(mapped.toText())) {
        std::error_code error;
        if (fs::exists(*file, error) && !fs::remove(*file, error))
            rt::trace("The copy could not be deleted: " + file->string());
    }
    state.map->remove(url);
    state.times->remove(url);
    flush(*state.map);
    flush(*state.times);
    return true;
}

// Held in memory for this run and not written to the stores; it is looked at when a load() begins,
// so loads under way are unaffected.
void URLSaver::activateDateControll(rt::Date const& date) { cache().acceptableDate = date.time(); }

// Strictly older: a copy saved exactly at the date stays.
void URLSaver::deleteDatasOlderThan(rt::Date const& date)
{
    // Deleting changes the store being walked, so the URLs are collected before the first one is
    // deleted.
    std::vector<std::string> old;
    auto const& times = cache().times->values();
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times.valueAt(i).toNumber() < date.time())
            old.push_back(times.keyAt(i));
    }
    for (auto const& url : old)
        deletFileIfExists(url);
}

}
