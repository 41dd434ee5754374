#include "tools/listing-service/ListingService.h"

#include "tools/listing-service/EndpointTable.h"
#include "tools/listing-service/MediaLibrary.h"
#include "tools/listing-service/PictureMaker.h"
#include "tools/listing-service/SampleMedia.h"
#include "tools/listing-service/Schema.h"

#include <httplib.h>

#include <charconv>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace listing {

namespace {

    using json = nlohmann::ordered_json;

    // An open connection occupies one pool thread, also while a stalled or slowed request waits on
    // it. The control call that releases stalled requests needs a free thread too, so the pool has
    // to be larger than the number of connections held at once.
    constexpr int handlerThreads = 32;
    constexpr int largestJsonNesting = 64;
    constexpr std::string_view jsonType = "application/json; charset=utf-8";
    // HTML where the client expects JSON or XML. The garbage fault sends it with status 200, the
    // status fault with the chosen code.
    constexpr std::string_view garbagePage
        = "<!DOCTYPE html><html><head><title>Runtime Error</title></head><body><h1>Server Error in "
          "'/' Application.</h1><p>The service is unavailable.</p></body></html>";
    constexpr std::string_view selectPhotoMask = "SELECT photo_mask FROM listings WHERE id = @id";
    constexpr std::string_view selectUploadedPhoto
        = "SELECT jpeg FROM uploaded_photos WHERE listing = @listing AND slot = @slot";
    // The column order matters: the news media makers read column 0 for the normal picture and
    // column 1 for the inline one.
    constexpr std::string_view selectNewsPictures
        = "SELECT has_picture, inline_picture FROM news WHERE id = @id";

    // Whole decimal numbers only, as the media paths write them.
    std::optional<std::int64_t> wholeNumber(std::string_view text)
    {
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end check refuses trailing characters, so "12a" fails although 12 was parsed. A
        // minus sign needs its own test because from_chars accepts it, and a number too large for
        // 64 bits comes back as an error. Leading zeros pass: "007" gives 7.
        if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-'
            || text[0] == '+')
            return std::nullopt;
        return value;
    }

    // "12.jpg" gives 12; anything else nothing.
    std::optional<std::int64_t> pictureNumber(std::string_view name)
    {
        if (!name.ends_with(".jpg"))
            return std::nullopt;
        // The bare name ".jpg" leaves an empty text, which wholeNumber refuses.
        return wholeNumber(name.substr(0, name.size() - 4));
    }

    // Scans the raw text before a JSON tree is built from it. It only counts open brackets and
    // does not check that they match, which is left to the parser. With a limit of 64, the 65th
    // bracket open at the same time ends the scan.
    bool isNestedTooDeeply(std::string_view text)
    {
        int depth = 0;
        bool inString = false;
        bool escaped = false;
        for (char c : text) {
            // Brackets inside strings do not count, so the scan has to know where a string ends. A
            // quote after a backslash does not end it: in "a\"[" the bracket is still text. The
            // escaped flag lasts for one character, so a double backslash before a quote does let
            // the string end.
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > largestJsonNesting)
                    return true;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return false;
    }

    // Accepts 1 to longest characters from ASCII letters, digits, underscore and dot. Slashes,
    // spaces and the XML characters < and & are refused, which matters because an accepted version
    // id is written into XML unescaped.
    bool isSafeName(std::string_view name, std::size_t longest)
    {
        if (name.empty() || name.size() > longest)
            return false;
        return std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
                || c == '.';
        });
    }

    void answerText(httplib::Response& response, int status, std::string text)
    {
        response.status = status;
        response.set_content(text + "\n", "text/plain; charset=utf-8");
    }

    void answerJson(httplib::Response& response, json const& value)
    {
        response.status = 200;
        // The replace handler puts a substitute character in place of invalid UTF-8. The default
        // handler would throw, and the request list can carry whatever bytes a client sent in its
        // query.
        response.set_content(value.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
    }

    // Any byte from 0x80 up counts, so every non-ASCII UTF-8 text qualifies, not just Persian. The
    // cast is needed where char is signed: byte 0xD9 would otherwise compare as a negative number.
    bool hasPersianLetters(std::string const& text)
    {
        return std::any_of(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }

    // The answer of the revision-th changed call: Persian texts of the first record get the
    // revision number; a record without any has a Revision key added (which the client
    // ignores, but the raw text differs).
    json revised(json answer, int revision)
    {
        // Revision 0 leaves the answer untouched, and so does a value whose first element is not
        // an object, since there is no record to mark.
        if (revision == 0 || !answer.is_array() || answer.empty() || !answer[0].is_object())
            return answer;
        bool isChanged = false;
        for (auto& [key, value] : answer[0].items()) {
            // Only strings directly in the first record are looked at; nested objects and later
            // records stay as they are. At revision 3 a Persian title gets " (3)" appended, while
            // an ASCII code or a number keeps its value.
            if (value.is_string() && hasPersianLetters(value.get_ref<std::string const&>())) {
                value = value.get<std::string>() + " (" + std::to_string(revision) + ")";
                isChanged = true;
            }
        }
        if (!isChanged)
            answer[0]["Revision"] = revision;
        return answer;
    }

    // cpp-httplib 0.11 listens with a backlog of five, so a sixth client connecting at the same
    // moment waits a second for its SYN to be sent again. Linux lets a listening socket take a
    // longer backlog by listening again.
    void widenListenBacklog(int port)
    {
        constexpr int backlog = 256;
        std::error_code error;
        for (auto const& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
            auto name = entry.path().filename().string();
            int descriptor = 0;
            if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec != std::errc())
                continue;
            int isListening = 0;
            socklen_t size = sizeof isListening;
            sockaddr_in address {};
            socklen_t addressSize = sizeof address;
            // Descriptors that are not sockets fail the first call and are passed over. The port
            // comparison keeps other listening sockets in the process unchanged.
            if (getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &isListening, &size) == 0 && isListening
                && getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &addressSize) == 0
                && address.sin_family == AF_INET && ntohs(address.sin_port) == port)
                ::listen(descriptor, backlog);
        }
    }

    void deliver(httplib::Response& response, std::string body, FaultMode const* mode)
    {
        response.status = 200;
        if (mode && *mode == FaultMode::Drop) {
            // The provider runs after this function has returned, when the response is written, so
            // the lambda shares ownership of the body.
            auto shared = std::make_shared<std::string>(std::move(body));
            response.set_content_provider(shared->size(), std::string(jsonType).c_str(),
                [shared](std::size_t, std::size_t, httplib::DataSink& sink) {
                    // The response announces the full length, but only half is written before
                    // false ends the transfer. For a body of 1001 bytes the client is promised
                    // 1001 and receives 500, as if the connection had broken midway.
                    sink.write(shared->data(), shared->size() / 2);
                    return false;
                });
            return;
        }
        response.set_content(body, std::string(jsonType).c_str());
    }

}

// Returns a service that is already accepting requests, or an error if the database cannot be
// opened or the port cannot be bound. On a failed bind the half-built service is destroyed, and
// stop copes with that because no thread is joinable yet.
rt::Result<std::unique_ptr<ListingService>> ListingService::start(ServiceSettings settings)
{
    auto database = ListingDatabase::open(settings.database, settings.seed);
    if (!database)
        return rt::fail(database.error());
    std::unique_ptr<ListingService> service(
        new ListingService(std::move(settings), std::move(database.value())));
    auto& server = *service->m_server;
    // Port 0 lets the system choose, and m_port then holds the chosen number. A fixed port is kept
    // if the bind succeeds and becomes -1 if not, so a single check covers both cases.
    service->m_port = service->m_settings.port == 0                  ? server.bind_to_any_port("127.0.0.1")
        : server.bind_to_port("127.0.0.1", service->m_settings.port) ? service->m_settings.port
                                                                     : -1;
    if (service->m_port <= 0)
        return rt::fail("No loopback port could be bound"
            + (service->m_settings.port ? " at " + std::to_string(service->m_settings.port) : std::string())
            + "; pick another with --port or let the service pick one with --port 0.");
    widenListenBacklog(service->m_port);
    // The lambda refers to the server object on the heap, not to the local unique_ptr, so
    // returning the service does not disturb it.
    service->m_thread = std::thread([&server] { server.listen_after_bind(); });
    // The library's stop does nothing while the server is not yet running. Without this wait, a
    // stop right after start could be missed and the join would then never end.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return service;
}

// The endpoint table is built from the database and the media library, so the class must declare
// those two members before it: members are initialised in declaration order. The version id is
// copied from m_settings because the settings parameter has been moved from by then.
ListingService::ListingService(ServiceSettings settings, std::unique_ptr<ListingDatabase> database)
    : m_settings(std::move(settings))
    , m_database(std::move(database))
    , m_media(std::make_unique<MediaLibrary>())
    , m_endpoints(std::make_unique<EndpointTable>(*m_database, *m_media))
    , m_server(std::make_unique<httplib::Server>())
    , m_versionId(m_settings.versionId)
{
    for (auto const& [endpoint, fault] : m_settings.faults)
        m_faults.set(endpoint, fault);
    addMedia();
    m_server->new_task_queue = [] { return new httplib::ThreadPool(handlerThreads); };
    m_server->set_payload_max_length(largestBody);
    // The library closes a connection after this many requests, so a high count lets a client keep
    // one connection through a long run.
    m_server->set_keep_alive_max_count(100000);
    m_server->set_tcp_nodelay(true);
    // Catches what the handlers let through, such as an exception from the media path. Endpoint
    // calls turn their own exceptions into answers, and control calls do so for BadRequest.
    m_server->set_exception_handler(
        [](httplib::Request const&, httplib::Response& response, std::exception_ptr) {
            answerText(response, 500, "The service failed on this request.");
        });
    auto handler
        = [this](httplib::Request const& request, httplib::Response& response) { route(request, response); };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
}

ListingService::~ListingService() { stop(); }

// The order matters: a handler waiting in a slow or stall fault keeps its pool thread busy, and
// the listening thread returns only once the pool has shut down. Faults are therefore stopped
// before the server and the join. A second call, such as the destructor's after an explicit stop,
// finds no joinable thread and skips the server part.
void ListingService::stop()
{
    m_faults.stop();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

std::string ListingService::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }
std::string ListingService::serviceUrl() const { return baseUrl() + std::string(servicePath); }
std::string ListingService::versionFolderUrl() const { return baseUrl() + std::string(versionPath); }

std::vector<std::string> ListingService::endpointNames() const { return m_endpoints->names(); }

// Returns a copy made under the lock, so the caller can walk it while new requests are logged.
std::vector<LoggedRequest> ListingService::requests() const
{
    std::lock_guard lock(m_mutex);
    return { m_log.begin(), m_log.end() };
}

void ListingService::log(LoggedRequest request)
{
    std::lock_guard lock(m_mutex);
    m_log.push_back(std::move(request));
    // One entry is added per call, so dropping one is enough to keep the log at loggedRequests
    // entries, oldest first.
    if (m_log.size() > loggedRequests)
        m_log.pop_front();
}

std::string ListingService::mediaBase(httplib::Request const& request) const
{
    // Pictures are addressed through the host the client used, when it is a plain host name.
    auto host = request.get_header_value("Host");
    bool isPlain = !host.empty() && host.size() <= 100 && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == ':' || c == '[' || c == ']';
    });
    return isPlain ? "http://" + host : baseUrl();
}

void ListingService::route(httplib::Request const& request, httplib::Response& response)
{
    std::string_view path = request.path;
    if (path.starts_with(servicePath))
        return serveEndpoint(std::string(path.substr(servicePath.size())), request, response);
    if (path.starts_with(MediaLibrary::root))
        return serveMedia(request, response);
    // The library sends HEAD requests to the GET handlers as well. Version and control paths test
    // the method, so HEAD and POST to them end in the 404 below, while endpoints and media take
    // either.
    if (path.starts_with(versionPath) && request.method == "GET")
        return serveVersion(path.substr(versionPath.size()), response);
    if (path.starts_with(versionAliasPath) && request.method == "GET")
        return serveVersion(path.substr(versionAliasPath.size()), response);
    if (path.starts_with(controlPath) && request.method == "GET")
        return serveControl(path.substr(controlPath.size()), request, response);
    answerText(response, 404, "Nothing is served at " + std::string(path.substr(0, 200)) + ".");
}

void ListingService::serveEndpoint(
    std::string const& name, httplib::Request const& request, httplib::Response& response)
{
    // An unknown name is answered before logging and before a fault is taken, so a misspelt call
    // neither shows in the log nor uses up a fault.
    auto const* handler = m_endpoints->find(name);
    if (!handler)
        return answerText(response, 404, "No endpoint " + name.substr(0, 100) + " under /Service.svc/.");
    // Logged ahead of the fault, so requests that are then stalled, cut or answered with garbage
    // are listed too. Of the body only its size is kept.
    log({ request.method, name, { request.params.begin(), request.params.end() }, request.body.size() });

    auto fault = m_faults.take(name);
    // Points into the local fault, so it is valid only until this function returns. It is null
    // when no fault applies.
    FaultMode const* mode = fault ? &fault->fault.mode : nullptr;
    // Slow and stall only delay: after the wait the request goes on to its normal answer.
    if (fault && *mode == FaultMode::Slow)
        m_faults.sleep(fault->fault.delayMs);
    if (fault && *mode == FaultMode::Stall)
        m_faults.waitForRelease();
    if (fault) {
        switch (*mode) {
        case FaultMode::Garbage:
            response.status = 200;
            return response.set_content(std::string(garbagePage), "text/html; charset=utf-8");
        case FaultMode::Status:
            response.status = fault->fault.status;
            return response.set_content(std::string(garbagePage), "text/html; charset=utf-8");
        case FaultMode::BareFalse:
            // Passing no mode sends the replacement body whole.
            return deliver(response, WireFormat::body(Answer::bareFalse()), nullptr);
        case FaultMode::BareTrue:
            return deliver(response, WireFormat::body(Answer::bareTrue()), nullptr);
        case FaultMode::Empty:
            return deliver(response, WireFormat::body(Answer::wrapped(json::array())), nullptr);
        // Slow, stall, drop and change still need the real answer, so they go on to the handler.
        default:
            break;
        }
    }

    try {
        json body;
        RequestVariables variables
            = RequestVariables::fromQuery({ request.params.begin(), request.params.end() });
        if (request.method == "POST") {
            // Checked before parsing, so an overly deep body is refused without a tree being built
            // for it.
            if (isNestedTooDeeply(request.body))
                throw BadRequest(
                    "The body nests deeper than " + std::to_string(largestJsonNesting) + " levels.");
            // With exceptions turned off, invalid JSON comes back as a discarded value. Valid JSON
            // that is not an object, such as [1], is refused by the same test.
            body = json::parse(request.body, nullptr, false);
            if (body.is_discarded() || !body.is_object())
                throw BadRequest("The body must be a JSON object in UTF-8.");
            // For other POST calls the variables from the body replace those from the query.
            // PutCase keeps its query variables, and its handler gets the body through the Call.
            if (name != "PutCase")
                variables = RequestVariables::fromJsonObject(body);
        }
        auto host = mediaBase(request);
        Call call { variables, request.method == "POST" ? &body : nullptr, host, *m_database, *m_media };
        Answer answer = (*handler)(call);
        // Only wrapped answers are altered; other kinds are sent unchanged even under a change
        // fault.
        if (fault && *mode == FaultMode::Change && answer.kind == Answer::Kind::Wrapped)
            answer.value = revised(std::move(answer.value), fault->revision);
        // The mode matters here only for drop, which cuts the body in half.
        deliver(response, WireFormat::body(answer), mode);
    } catch (BadRequest const& refused) {
        answerText(response, 400, std::string("Bad request to ") + name + ": " + refused.what());
    } catch (std::exception const& failure) {
        answerText(response, 500, std::string("The service failed on ") + name + ": " + failure.what());
    }
}

// Registers one maker per path prefix. A maker gets the rest of the path and returns the bytes, or
// nothing when there is no such item. The database makers hold a reference to the service's
// database, so they must not be called after it is gone.
void ListingService::addMedia()
{
    auto& database = *m_database;
    m_media->add("photo/", "image/jpeg",
        [&database](std::string_view rest) -> std::optional<std::vector<std::uint8_t>> {
            auto slash = rest.find('/');
            if (slash == std::string_view::npos)
                return std::nullopt;
            auto listing = wholeNumber(rest.substr(0, slash));
            auto slot = pictureNumber(rest.substr(slash + 1));
            // The range check must come before the mask test, because the slot becomes a shift
            // count there and slot 0 would shift by -1.
            if (!listing || !slot || *slot < 1 || *slot > Schema::maxPhotos)
                return std::nullopt;
            auto mask = database.run(selectPhotoMask, { { "@id", *listing } });
            // Bit slot - 1 of the mask says whether the photo exists. A mask of 5, binary 101, has
            // slots 1 and 3: slot 3 tests 1 << 2, which is 4. An uploaded picture whose bit is not
            // set is therefore not served.
            if (!mask || mask.value().rows.empty()
                || !(sqlInteger(mask.value().rows[0][0]) & (1 << (*slot - 1))))
                return std::nullopt;
            auto uploaded
                = database.run(selectUploadedPhoto, { { "@listing", *listing }, { "@slot", *slot } });
            // An uploaded picture wins over the drawn one. If the query fails, finds no row or
            // gives no blob, the drawn picture is used.
            if (uploaded && !uploaded.value().rows.empty()) {
                if (auto const* blob = std::get_if<rt::SqlBlob>(&uploaded.value().rows[0][0]))
                    return blob->bytes;
            }
            return PictureMaker::listingPhoto(*listing, static_cast<int>(*slot));
        });
    // Builds the maker for either news prefix; the flag chooses both the column to test and the
    // picture to draw.
    auto newsMaker = [&database](bool isInline) {
        return [&database, isInline](std::string_view rest) -> std::optional<std::vector<std::uint8_t>> {
            auto id = pictureNumber(rest);
            if (!id)
                return std::nullopt;
            auto found = database.run(selectNewsPictures, { { "@id", *id } });
            if (!found || found.value().rows.empty() || !sqlInteger(found.value().rows[0][isInline ? 1 : 0]))
                return std::nullopt;
            return isInline ? PictureMaker::inlinePicture(*id) : PictureMaker::newsPicture(*id);
        };
    };
    m_media->add("news/", "image/jpeg", newsMaker(false));
    m_media->add("inline/", "image/jpeg", newsMaker(true));
    // What every pane of the app's media viewer shows.
    m_media->add("panorama/", "image/jpeg", &SampleMedia::panorama);
    m_media->add("sphere/", "image/jpeg", &SampleMedia::sphere);
    m_media->add("video/", "video/mp4",
        [](std::string_view rest) { return rest == "tour.mp4" ? SampleMedia::video(rest) : std::nullopt; });
    m_media->add("flash/", "video/x-flv",
        [](std::string_view rest) { return rest == "tour.flv" ? SampleMedia::video(rest) : std::nullopt; });
    m_media->add("document/", "application/pdf", &SampleMedia::document);
}

void ListingService::serveMedia(httplib::Request const& request, httplib::Response& response)
{
    auto media = m_media->find(request.path);
    if (!media)
        return answerText(response, 404, "No picture at " + request.path.substr(0, 200) + ".");
    response.status = 200;
    response.set_content(reinterpret_cast<char const*>(media->bytes->data()), media->bytes->size(),
        media->contentType.c_str());
}

void ListingService::serveVersion(std::string_view file, httplib::Response& response)
{
    // The name is only checked for its form. Every accepted name gets the same XML, and no file is
    // opened.
    if (!file.ends_with(".xml") || !isSafeName(file.substr(0, file.size() - 4), 64))
        return answerText(response, 404, "Version files are named like melk.xml.");
    // Version requests take their faults under the name "version". Slow, stall, garbage and status
    // have an effect here; with other modes the normal XML is sent.
    if (auto fault = m_faults.take("version", FaultSwitches::Scope::EndpointOnly)) {
        if (fault->fault.mode == FaultMode::Slow)
            m_faults.sleep(fault->fault.delayMs);
        if (fault->fault.mode == FaultMode::Stall)
            m_faults.waitForRelease();
        if (fault->fault.mode == FaultMode::Garbage || fault->fault.mode == FaultMode::Status) {
            response.status = fault->fault.mode == FaultMode::Status ? fault->fault.status : 200;
            return response.set_content(std::string(garbagePage), "text/html; charset=utf-8");
        }
    }
    std::string id;
    {
        // A control call on another thread may replace the id, so it is copied under the lock and
        // the XML is built after the lock is released.
        std::lock_guard lock(m_mutex);
        id = m_versionId;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<version>\n  <id>" + id
        + "</id>\n  <text>نسخه تازه برنامه آماده است؛ لطفا برنامه را به روز کنید.</text>\n"
          "  <url_android>market://details?id=ir.zorvane.melk</url_android>\n"
          "  <url_ios>https://apps.apple.com/app/zorvane/id1000000000</url_ios>\n</version>\n";
    response.status = 200;
    response.set_content(xml, "text/xml; charset=utf-8");
}

void ListingService::serveControl(
    std::string_view action, httplib::Request const& request, httplib::Response& response)
{
    auto parameter = [&request](std::string const& name, std::string fallback) {
        return request.has_param(name) ? request.get_param_value(name) : fallback;
    };
    // A missing or empty parameter gives the fallback without a range check; anything else must
    // lie between low and high.
    auto whole
        = [&parameter](std::string const& name, std::int64_t fallback, std::int64_t low, std::int64_t high) {
              auto text = parameter(name, "");
              if (text.empty())
                  return fallback;
              // wholeNumber refuses signs, so -1 is let in by its exact text. It still has to pass
              // the range: times=-1 is accepted, delay=-1 is refused because its lowest value is
              // 0.
              auto value = text == "-1" ? std::optional<std::int64_t>(-1) : wholeNumber(text);
              if (!value || *value < low || *value > high)
                  throw BadRequest(name + " must be a whole number from " + std::to_string(low) + " to "
                      + std::to_string(high) + ".");
              return *value;
          };
    try {
        if (action == "health")
            return answerText(response, 200, "ok");
        if (action == "fault") {
            auto modeName = parameter("mode", "");
            auto mode = FaultSwitches::modeNamed(modeName);
            if (!mode)
                throw BadRequest(
                    "mode must be one of slow, stall, drop, garbage, status, false, true, empty, change.");
            auto endpoint = parameter("endpoint", std::string(FaultSwitches::everyEndpoint));
            // "version" is not in the endpoint table, so it is allowed by name next to the
            // wildcard.
            if (endpoint != FaultSwitches::everyEndpoint && endpoint != "version"
                && !m_endpoints->find(endpoint))
                throw BadRequest("endpoint must be *, version or an endpoint name such as GetState.");
            Fault fault {
                .mode = *mode,
                .delayMs = static_cast<int>(whole("delay", 3000, 0, 600'000)),
                .status = static_cast<int>(whole("status", 500, 100, 599)),
                .times = static_cast<int>(whole("times", -1, -1, 1'000'000)),
            };
            // 0 lies inside the range given above, from -1 to 1,000,000, so it needs a test of its
            // own.
            if (fault.times == 0)
                throw BadRequest("times must be -1 (until reset) or at least 1.");
            m_faults.set(endpoint, fault);
            return answerJson(
                response, { { "fault", modeName }, { "endpoint", endpoint }, { "times", fault.times } });
        }
        if (action == "reset") {
            // Clears the faults and the log and restores the version id from the settings. The
            // database is not touched.
            m_faults.clear();
            std::lock_guard lock(m_mutex);
            m_log.clear();
            m_versionId = m_settings.versionId;
            return answerJson(response, { { "reset", true } });
        }
        if (action == "release") {
            m_faults.release();
            // The 1 is a fixed value, not a count of the requests let go.
            return answerJson(response, { { "released", 1 } });
        }
        if (action == "version") {
            auto id = parameter("id", "");
            if (!isSafeName(id, 40))
                throw BadRequest("id must be a version such as 7.0.0.");
            std::lock_guard lock(m_mutex);
            m_versionId = id;
            return answerJson(response, { { "version", id } });
        }
        if (action == "requests") {
            json list = json::array();
            // requests() takes m_mutex itself, so this branch does not lock it.
            for (auto const& logged : requests())
                list.push_back({ { "method", logged.method }, { "endpoint", logged.endpoint },
                    { "query", logged.query }, { "bodyBytes", logged.bodyBytes } });
            return answerJson(response, list);
        }
        answerText(response, 404, "Control actions: health, fault, reset, release, version, requests.");
    } catch (BadRequest const& refused) {
        answerText(response, 400, refused.what());
    }
}

}
