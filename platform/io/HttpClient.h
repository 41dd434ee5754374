#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/IoSource.h"
#include "platform/core/Subscription.h"
#include "platform/io/HttpRequest.h"

#include <curl/curl.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rt {

// Each handler may be left out.
struct HttpHandlers {
    std::function<void(HttpProgress const&)> onProgress {};
    std::function<void(HttpResponse&)> onComplete {};
    std::function<void(HttpError const&)> onError {};
};

struct HttpOptions {
    double idleTimeoutMs = 30'000;
    double deadlineMs = 600'000; // the whole request, however busy
    std::uint64_t maxBodyBytes = 64ull << 20;
    std::string caBundle {}; // empty: the system's certificates
};

// HTTP over libcurl's multi interface, driven by the loop as an I/O source. Connections are
// reused across requests. Every outcome arrives on a later turn: progress, then exactly one
// of completion or error. Status 400 and above, an idle time-out (on the loop's clock, reset
// by every received byte, headers too), the overall deadline, a body over the cap, a refused
// redirect, TLS and connection failures are errors. Cancelling (or dropping
// the subscription) is idempotent and no handler runs after it.
class HttpClient final : public IoSource {
public:
    explicit HttpClient(EventLoop& loop, HttpOptions options = {});
    ~HttpClient() override;
    HttpClient(HttpClient const&) = delete;
    HttpClient& operator=(HttpClient const&) = delete;

    [[nodiscard]] Subscription send(HttpRequest request, HttpHandlers handlers);

    static std::string urlWithQuery(
        std::string const& url, std::vector<std::pair<std::string, std::string>> const& variables);
    static std::string formEncoded(std::vector<std::pair<std::string, std::string>> const& variables);

    void poll(double maxWaitMs) override;
    bool hasPendingWork() const override { return !m_transfers.empty(); }

private:
    struct Transfer;
    struct Anchor {
        HttpClient* self {};
    };

    void configure(Transfer&, HttpRequest&);
    void armIdleTimer(std::shared_ptr<Transfer> const&);
    void finish(std::shared_ptr<Transfer>, int curlCode);
    void timeOut(std::shared_ptr<Transfer> const&, std::string const& reason);
    void detach(Transfer&);
    void queue(std::shared_ptr<Transfer> const&, std::function<void(Transfer&)> delivery);
    void deliver();

    EventLoop& m_loop;
    HttpOptions m_options;
    CURLM* m_multi;
    std::map<CURL*, std::shared_ptr<Transfer>> m_transfers;
    std::deque<std::pair<std::shared_ptr<Transfer>, std::function<void(Transfer&)>>> m_deliveries;
    std::shared_ptr<Anchor> m_anchor;
    Subscription m_deliveryTask;
    Subscription m_ioSubscription;
};

}
