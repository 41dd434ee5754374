#pragma once

#include "src/client/restZorvService/RequestedData.h"

#include "platform/core/Date.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Record.h"
#include "platform/core/Subscription.h"
#include "platform/io/HttpRequest.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct CallerOptions {
    // Network answers are saved, and replayed after a transport failure.
    bool offlineDataIsOK = true;
    // A cached answer is delivered inside load, before the network is asked.
    bool instantOfflineData = false;
    // A copy saved after this moment spares the network call; unset: the moment of making.
    std::optional<rt::Date> offlineDate {};
    // GET with query variables, else POST with a JSON body.
    bool useGetMethod = true;
};

// One exchange with the listing service and its repeats. Endpoint callers derive from it,
// hand it their name and result holder, and start calls through loadParam. Outcomes are
// RestZorvEvents sent to this caller's listeners, then to RestZorvService's bus. Make it
// with std::make_shared: a dispatch keeps it alive while listeners run.
class RestZorvServiceCaller : public rt::EventDispatcher {
public:
    static constexpr double defaultRepeatDelayMs = 20'000;

    // Throws std::invalid_argument for a null holder and std::logic_error before
    // RestZorvService::setUp.
    RestZorvServiceCaller(
        std::string endpoint, std::shared_ptr<RequestedData> requestedData, CallerOptions options = {});
    ~RestZorvServiceCaller() override;

    // Repeats the last request after the delay.
    void reLoad(double delayMs = defaultRepeatDelayMs);
    // Stops the repeat timer and the running request; the caller stays usable.
    void cansel();
    // The raw text of the last answer handled.
    std::string const& pureData() const { return m_lastPureData; }
    void changeOfflineDate(std::optional<rt::Date> date = std::nullopt);

    std::string const& myId() const { return m_myId; }
    std::string const& myParams() const { return m_myParams; }
    rt::HttpRequest const& pureRequest() const { return m_pureRequest; }

    std::shared_ptr<RequestedData> const requestedData;

protected:
    // Starts a call with the request record, or repeats the last one without.
    void loadParam(std::shared_ptr<rt::Record> const& record = nullptr);

    template <typename R> std::shared_ptr<ResultList<R>> listHolder() const
    {
        return static_cast<RequestedList<R>&>(*requestedData).items;
    }

private:
    enum class Source { Network, Cache };

    void useRecord(std::shared_ptr<rt::Record> const& record);
    void send();
    void handleAnswer(std::string const& raw, Source source);
    bool decode(std::string const& raw);
    bool bindText(std::string const& text);
    void onTransportFailure();
    void dispatchOutcome(std::string_view type, int errorCode = 0);
    void dispatchServerError();

    std::string m_myId;
    bool m_offlineDataIsOK;
    bool m_instantOfflineData;
    rt::Date m_offlineDate;
    rt::HttpRequest m_pureRequest;
    std::string m_myParams;
    std::string m_lastPureData;
    bool m_onUpdateProccess = false;

    rt::Subscription m_timerId;
    rt::Subscription m_requestLoader;
};

}
