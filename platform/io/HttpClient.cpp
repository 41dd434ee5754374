/*
 * Runs HTTP requests through curl's multi interface on the event loop. send sets up a curl handle
 * with its timers, poll moves bytes and notices finished transfers, and the curl callbacks fill a
 * Reception that finish turns into a result. Progress and results are queued and handed over by
 * one posted task, while time-outs call onError straight from their timer. m_transfers owns a
 * transfer while curl has it; after detach, queued deliveries keep it alive. Timers and cancel
 * callbacks hold weak pointers, so they do nothing once the client or the transfer is gone.
 */
#include "platform/io/HttpClient.h"

#include "platform/core/Trace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace rt {

namespace {

    // What the receiving callbacks see of a transfer.
    struct Reception {
        Bytes body;
        std::uint64_t maxBody = 0;
        bool isTooLarge = false;
        std::uint64_t received = 0; // every byte, headers too
        RedirectPolicy redirects = RedirectPolicy::SameHost;
        std::string host; // of the request
        std::string url; // of the answer being received
        long status = 0;
        // Empty unless receiveHeader stopped the transfer; finish uses it to tell a refused
        // redirect from other aborts.
        std::string refusedRedirect;
    };

}

// Stays at one heap address, because curl holds raw pointers to reception, uploaded and errorText
// until detach frees the handle. easy is null after detach.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpHandlers handlers;
    Reception reception;
    // The count at an earlier poll; a difference from reception.received means activity and
    // restarts the idle timer. uploadSeen does the same for uploaded.
    std::uint64_t receivedSeen = 0;
    std::size_t progressReported = 0;
    curl_off_t uploaded = 0;
    curl_off_t uploadSeen = 0;
    // Set when the caller cancels; deliver then skips what is still queued for this transfer.
    bool isCancelled = false;
    Subscription idleTimer;
    Subscription deadlineTimer;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

    struct CurlGlobal {
        CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    };

    // curl treats a return value other than the byte count as a failure. The cap is inclusive:
    // with maxBody 100 and 90 bytes held, 10 more are kept, while a block of 11 stops the transfer
    // and none of it is stored.
    std::size_t receive(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& reception = *static_cast<Reception*>(user);
        std::size_t bytes = size * count;
        reception.received += bytes;
        if (reception.body.size() + bytes > reception.maxBody) {
            reception.isTooLarge = true;
            return 0; // stops the transfer
        }
        reception.body.insert(reception.body.end(), data, data + bytes);
        return bytes;
    }

    struct UrlParts {
        std::string scheme;
        std::string host;
    };

    // The scheme and host of url, resolved against base when it is relative.
    std::optional<UrlParts> partsOf(std::string const& base, std::string const& url)
    {
        // Setting url on a handle that already holds base makes curl resolve it, so the path
        // /login keeps the base's scheme and host. With an empty base, url must be absolute or the
        // result is nullopt.
        CURLU* handle = curl_url();
        std::optional<UrlParts> parts;
        char* scheme = nullptr;
        char* host = nullptr;
        if ((base.empty() || curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK)
            && curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK
            && curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
            // A file: URL has no host.
            parts = UrlParts { scheme,
                curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK ? host : "" };
            // Host names ignore case, so they are lowered before refusal compares them.
            std::transform(parts->host.begin(), parts->host.end(), parts->host.begin(),
                [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        // curl_free accepts null, so a failure halfway needs no separate clean-up.
        curl_free(scheme);
        curl_free(host);
        curl_url_cleanup(handle);
        return parts;
    }

    // Gives url back unchanged when it cannot be resolved against base.
    std::string resolvedUrl(std::string const& base, std::string const& url)
    {
        CURLU* handle = curl_url();
        char* full = nullptr;
        std::string result = url;
        if (curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK
            && curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK
            && curl_url_get(handle, CURLUPART_URL, &full, 0) == CURLUE_OK)
            result = full;
        curl_free(full);
        curl_url_cleanup(handle);
        return result;
    }

    // Why a redirect from the answer being received to location is refused, or "".
    std::string refusal(Reception const& reception, std::string const& location)
    {
        // Judged from the hop that is answering, not from the first request, so a chain that went
        // from http to https cannot drop back to http.
        auto from = partsOf({}, reception.url);
        auto to = partsOf(reception.url, location);
        if (!from || !to)
            return "The server redirected to an address that cannot be read: " + location;
        if (to->scheme != "http" && to->scheme != "https")
            return "The server redirected to a scheme other than http and https: " + location;
        if (from->scheme == "https" && to->scheme != "https")
            return "The server redirected from https to plain http: " + location;
        // reception.host stays that of the original request through the whole chain.
        if (reception.redirects == RedirectPolicy::SameHost && to->host != reception.host)
            return "The server redirected to another host: " + location;
        return {};
    }

    // prefix must be given in lower case, since only the characters of text are lowered.
    bool startsWithNoCase(std::string_view text, std::string_view prefix)
    {
        return text.size() >= prefix.size()
            && std::equal(prefix.begin(), prefix.end(), text.begin(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    }

    // curl passes one complete header line per call, for each answer in a redirect chain. A status
    // line starts a new answer, and its status decides whether a later location line counts.
    // Judging the location here stops the transfer before curl follows it.
    std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto& reception = *static_cast<Reception*>(user);
        std::size_t bytes = size * count;
        reception.received += bytes;
        std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            auto space = line.find(' ');
            // For "HTTP/1.1 302 Found" the space is at 8, so the three characters from 9 give 302.
            // Without a space the status is 0 and a location line is ignored.
            reception.status = space == std::string_view::npos
                ? 0
                : std::atol(std::string(line.substr(space + 1, 3)).c_str());
        } else if (reception.status >= 300 && reception.status < 400 && startsWithNoCase(line, "location:")) {
            // The name with its colon takes 9 characters. If only blanks follow, the first erase
            // empties the string and the second does nothing, as npos + 1 wraps to 0.
            std::string location(line.substr(9));
            constexpr std::string_view blanks = " \t\r\n";
            location.erase(0, location.find_first_not_of(blanks));
            location.erase(location.find_last_not_of(blanks) + 1);
            reception.refusedRedirect = refusal(reception, location);
            if (!reception.refusedRedirect.empty())
                return 0; // stops the transfer
            // The next answer comes from this address, so a relative location in it must resolve
            // against it.
            reception.url = resolvedUrl(reception.url, location);
        }
        return bytes;
    }

    // Only notes how much of the body has gone out: sending also counts as activity.
    int noteTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
    {
        // user points to Transfer::uploaded; poll compares it later. Returning anything but 0
        // could abort the transfer.
        static_cast<curl_off_t*>(user)[0] = uploaded;
        return 0;
    }

    std::string escaped(CURL* easy, std::string const& text)
    {
        // Percent-encodes, so "a b&c" becomes "a%20b%26c". For an empty text the length 0 makes
        // curl use strlen, which works because data() ends with a NUL.
        char* encoded = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
        std::string result = encoded ? encoded : "";
        curl_free(encoded);
        return result;
    }

    // Called by finish for failures only, so CURLE_OK never reaches the default case.
    HttpErrorKind kindOf(CURLcode code)
    {
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpErrorKind::TimedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpErrorKind::Tls;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpErrorKind::Malformed;
        default:
            return HttpErrorKind::Connection;
        }
    }

}

HttpClient::HttpClient(EventLoop& loop, HttpOptions options)
    : m_loop(loop)
    , m_options(std::move(options))
    , m_anchor(std::make_shared<Anchor>(Anchor { this }))
{
    // A static local, so curl_global_init runs once, ahead of the first curl_multi_init, however
    // many clients are made.
    static CurlGlobal s_curlGlobal;
    m_multi = curl_multi_init();
    m_ioSubscription = m_loop.addIoSource(*this);
}

HttpClient::~HttpClient()
{
    // The loop must stop calling poll and deliver before the state they use is torn down.
    m_ioSubscription.cancel();
    m_deliveryTask.cancel();
    // detach erases from m_transfers, so the loop walks a copy, which also keeps each transfer
    // alive during its detach. The handles have to leave m_multi before it is cleaned up.
    auto transfers = m_transfers;
    for (auto& [easy, transfer] : transfers)
        detach(*transfer);
    curl_multi_cleanup(m_multi);
}

std::string HttpClient::urlWithQuery(
    std::string const& url, std::vector<std::pair<std::string, std::string>> const& variables)
{
    if (variables.empty())
        return url;
    // With n=2, "/list" becomes "/list?n=2" and "/list?a=1" becomes "/list?a=1&n=2".
    return url + (url.find('?') == std::string::npos ? "?" : "&") + formEncoded(variables);
}

std::string HttpClient::formEncoded(std::vector<std::pair<std::string, std::string>> const& variables)
{
    CURL* easy = curl_easy_init();
    std::string encoded;
    // Keeps the given order and repeated names: q = "a b" and n = "2" give "q=a%20b&n=2".
    for (auto const& [name, value] : variables) {
        if (!encoded.empty())
            encoded += '&';
        encoded += escaped(easy, name) + '=' + escaped(easy, value);
    }
    curl_easy_cleanup(easy);
    return encoded;
}

void HttpClient::configure(Transfer& transfer, HttpRequest& request)
{
    CURL* easy = transfer.easy;
    // Variables join the address only for Get; for Post they can become the body further down.
    std::string url
        = request.method == HttpMethod::Get ? urlWithQuery(request.url, request.variables) : request.url;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    auto& reception = transfer.reception;
    reception.maxBody = m_options.maxBodyBytes;
    reception.redirects = request.redirects;
    reception.url = url;
    auto parts = partsOf({}, url);
    reception.host = parts ? parts->host : std::string();
    bool isSecure = parts && parts->scheme == "https";
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A second barrier beside refusal: a request that starts on https may not be redirected to
    // http by curl either.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, isSecure ? "https" : "http,https");
    // Lets curl refuse an answer whose announced length is over the cap; receive catches one that
    // announces no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caBundle.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, m_options.caBundle.c_str());
    // No compression is asked for, so progress counts the same bytes as the announced length.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reception);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &reception);
    // curl calls the transfer info callback only when progress is switched on, and without it
    // uploads would not restart the idle timer.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, noteTransferInfo);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer.uploaded);
    if (request.method == HttpMethod::Post) {
        std::string contentType = request.contentType;
        // A body set by the caller wins, and the variables are then not sent. A content type set
        // by the caller is kept for the encoded variables too.
        if (request.body.empty() && !request.variables.empty()) {
            request.body = formEncoded(request.variables);
            if (contentType.empty())
                contentType = "application/x-www-form-urlencoded";
        }
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size has to be set before COPYPOSTFIELDS, which copies that many bytes, NULs
        // included. The copy is needed because request ends when send returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
        if (!contentType.empty())
            transfer.headers = curl_slist_append(transfer.headers, ("Content-Type: " + contentType).c_str());
        // No "100 continue" round trip before the body.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        // curl does not copy this list, so the transfer keeps it until detach.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    }
}

// Nothing is sent yet: the first poll starts the transfer. The returned subscription cancels it,
// so the caller must hold on to it until the outcome arrives.
Subscription HttpClient::send(HttpRequest request, HttpHandlers handlers)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->handlers = std::move(handlers);
    transfer->easy = curl_easy_init();
    configure(*transfer, request);
    m_transfers.emplace(transfer->easy, transfer);
    curl_multi_add_handle(m_multi, transfer->easy);
    armIdleTimer(transfer);

    // The transfer owns its timers, so a strong pointer inside their callbacks would form a cycle
    // and keep it alive.
    std::weak_ptr<Transfer> weakTransfer = transfer;
    std::weak_ptr<Anchor> anchor = m_anchor;
    // Runs from send and is never restarted, unlike the idle timer. The message shows whole
    // seconds: 600,000 ms reads as 600, and 1,500 ms as 1.
    transfer->deadlineTimer = m_loop.setTimeout(m_options.deadlineMs, [weakTransfer, anchor] {
        auto client = anchor.lock();
        auto late = weakTransfer.lock();
        if (client && late)
            client->self->timeOut(late,
                "The request did not finish within "
                    + std::to_string(static_cast<long>(client->self->m_options.deadlineMs / 1000))
                    + " seconds");
    });
    return Subscription([weakTransfer, anchor] {
        auto cancelled = weakTransfer.lock();
        if (!cancelled || cancelled->isCancelled)
            return;
        // Set before detach, and needed even after the transfer has finished: detach then does
        // nothing, but an outcome may still be queued, and this flag makes deliver skip it.
        cancelled->isCancelled = true;
        if (auto client = anchor.lock())
            client->self->detach(*cancelled);
    });
}

void HttpClient::armIdleTimer(std::shared_ptr<Transfer> const& transfer)
{
    std::weak_ptr<Transfer> weakTransfer = transfer;
    std::weak_ptr<Anchor> anchor = m_anchor;
    // Storing the new subscription replaces the one before, so the idle time counts from this
    // call.
    transfer->idleTimer = m_loop.setTimeout(m_options.idleTimeoutMs, [weakTransfer, anchor] {
        auto client = anchor.lock();
        auto timedOut = weakTransfer.lock();
        if (client && timedOut)
            client->self->timeOut(timedOut,
                "No data for "
                    + std::to_string(static_cast<long>(client->self->m_options.idleTimeoutMs / 1000))
                    + " seconds");
    });
}

// Takes the transfer out of curl; queued deliveries for it still run unless it was cancelled.
void HttpClient::detach(Transfer& transfer)
{
    // Already detached: finishing, timing out, cancelling and destroying the client can all lead
    // here.
    if (!transfer.easy)
        return;
    transfer.idleTimer.cancel();
    transfer.deadlineTimer.cancel();
    // The order matters: the handle leaves the multi handle and the map before it is freed, and
    // the headers go after the handle that uses them. The caller must hold its own shared pointer,
    // since the erase may drop the last other one.
    curl_multi_remove_handle(m_multi, transfer.easy);
    m_transfers.erase(transfer.easy);
    curl_easy_cleanup(transfer.easy);
    curl_slist_free_all(transfer.headers);
    transfer.easy = nullptr;
    transfer.headers = nullptr;
}

// One turn: let curl work, wait if allowed, note activity and progress, then collect finished
// transfers. Progress is queued before finish queues the outcome, so within a turn it is delivered
// first.
void HttpClient::poll(double maxWaitMs)
{
    if (m_transfers.empty())
        return;
    int running = 0;
    curl_multi_perform(m_multi, &running);
    // Wait only while every transfer is still running: a finished one is delivered at once.
    if (maxWaitMs > 0 && running == static_cast<int>(m_transfers.size())) {
        // Wakes early on socket activity. The floor of 1 keeps a wait of 0.4 ms from being cut to
        // 0, which would not wait at all.
        curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(std::max(1.0, maxWaitMs)), nullptr);
        curl_multi_perform(m_multi, &running);
    }

    auto transfers = m_transfers;
    for (auto& [easy, transfer] : transfers) {
        if (transfer->uploaded != transfer->uploadSeen
            || transfer->reception.received != transfer->receivedSeen) {
            transfer->uploadSeen = transfer->uploaded;
            transfer->receivedSeen = transfer->reception.received;
            armIdleTimer(transfer);
        }
        std::size_t loaded = transfer->reception.body.size();
        // Progress is queued at most once per poll and only when the body grew, so headers alone
        // cause none.
        if (loaded == transfer->progressReported)
            continue;
        transfer->progressReported = loaded;
        // Stays negative when the server announced no length, and total is then left unset.
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        HttpProgress progress { .loaded = loaded, .total = {} };
        if (length >= 0)
            progress.total = static_cast<std::uint64_t>(length);
        queue(transfer, [progress](Transfer& target) {
            if (target.handlers.onProgress)
                target.handlers.onProgress(progress);
        });
    }

    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        auto found = m_transfers.find(message->easy_handle);
        // The result is read before finish runs, because removing the handle there makes message
        // invalid.
        if (found != m_transfers.end())
            finish(found->second, message->data.result);
    }
}

// Takes the pointer by value: the caller passes the map's own entry, which detach erases.
void HttpClient::finish(std::shared_ptr<Transfer> transfer, int curlCode)
{
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    // The status has to be read before detach frees the handle.
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    std::string detail = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(code);
    detach(*transfer);
    auto const& reception = transfer->reception;
    // An abort from receive reaches here as a write error, so the flag is what identifies it. An
    // announced length over the cap comes with curl's own code, and both end up as one.
    if (reception.isTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        detail = "The answer is larger than " + std::to_string(m_options.maxBodyBytes) + " bytes";
        code = CURLE_FILESIZE_EXCEEDED;
    }
    if (!reception.refusedRedirect.empty())
        detail = reception.refusedRedirect;
    if (code != CURLE_OK) {
        // A refused redirect also arrives as a plain write error; without this test kindOf would
        // call it Connection.
        auto kind = code == CURLE_FILESIZE_EXCEEDED ? HttpErrorKind::TooLarge
            : !reception.refusedRedirect.empty()    ? HttpErrorKind::Redirect
                                                    : kindOf(code);
        HttpError error { .kind = kind, .status = 0, .message = detail };
        queue(transfer, [error](Transfer& target) {
            if (target.handlers.onError)
                target.handlers.onError(error);
        });
        return;
    }
    // curl counts a 404 as a successful transfer, so the status is checked separately. The error
    // carries the answer's body.
    if (status >= 400) {
        queue(transfer, [status](Transfer& target) {
            HttpError error { .kind = HttpErrorKind::Status,
                .status = static_cast<int>(status),
                .message = "The server answered with status " + std::to_string(status),
                .body = std::move(target.reception.body) };
            if (target.handlers.onError)
                target.handlers.onError(error);
        });
        return;
    }
    // The body is moved out when the delivery runs, not now; the queue entry keeps the transfer,
    // and so the body, alive until then.
    queue(transfer, [status](Transfer& target) {
        HttpResponse response { .status = static_cast<int>(status),
            .body = std::move(target.reception.body) };
        if (target.handlers.onComplete)
            target.handlers.onComplete(response);
    });
}

void HttpClient::timeOut(std::shared_ptr<Transfer> const& transfer, std::string const& reason)
{
    // Detached first, which also cancels the other timer. The handler may end the client, so no
    // member is touched after it.
    detach(*transfer);
    HttpError error { .kind = HttpErrorKind::TimedOut, .status = 0, .message = reason };
    if (transfer->handlers.onError)
        transfer->handlers.onError(error);
}

void HttpClient::queue(std::shared_ptr<Transfer> const& transfer, std::function<void(Transfer&)> delivery)
{
    m_deliveries.emplace_back(transfer, std::move(delivery));
    // One posted task serves all deliveries queued before it runs.
    if (!m_deliveryTask.isActive())
        m_deliveryTask = m_loop.post([this] { deliver(); });
}

void HttpClient::deliver()
{
    // The task has run: a later queue() posts a new one.
    m_deliveryTask = Subscription();
    // Taken out of the member first, so whatever a handler queues waits for the next task, and the
    // loop stays valid even if a handler destroys the client.
    auto deliveries = std::move(m_deliveries);
    m_deliveries.clear();
    std::weak_ptr<Anchor> anchor = m_anchor;
    for (auto& [transfer, delivery] : deliveries) {
        if (!transfer->isCancelled)
            delivery(*transfer);
        // A handler may have ended the client; its other outcomes end with it.
        if (anchor.expired())
            return;
    }
}

}
