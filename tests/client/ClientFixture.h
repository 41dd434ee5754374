#pragma once

#include "src/client/restZorvService/RestZorvEvent.h"
#include "src/client/restZorvService/RestZorvService.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/SubscriptionBag.h"

#include "tests/support/AppContextFixture.h"
#include "tests/support/TestServer.h"

#include <memory>
#include <string>
#include <vector>

namespace app::test {

// Every outcome type a dispatcher hears, in order, with its code.
class OutcomeLog {
public:
    void listen(rt::EventDispatcher& dispatcher, bool withServerError = true)
    {
        for (auto type : { RestZorvEvent::SERVER_RESULT, RestZorvEvent::SERVER_RESULT_UPDATE,
                 RestZorvEvent::SERVER_ERROR, RestZorvEvent::CONNECTION_ERROR }) {
            if (type == RestZorvEvent::SERVER_ERROR && !withServerError)
                continue;
            m_bag.add(dispatcher.addEventListener(type, [this](rt::Event& event) {
                auto const& outcome = dynamic_cast<RestZorvEvent const&>(event);
                entries.push_back(
                    outcome.type() + (outcome.errorCode ? " " + std::to_string(outcome.errorCode) : ""));
            }));
        }
    }

    std::vector<std::string> entries;

private:
    rt::SubscriptionBag m_bag;
};

// The app's runtime with a loopback service whose base URL ends in "Service.svc/".
class ClientFixture : public AppContextFixture {
protected:
    ClientFixture()
    {
        setUpService();
        m_bus.listen(RestZorvService::eventDispatcher());
    }
    ~ClientFixture() override { endContext(); }

    void setUpService() { RestZorvService::setUp(m_server.url("/Service.svc/")); }
    // A new run of the app on the same folders, its service set up again.
    void restartApp()
    {
        restart();
        setUpService();
    }

    // The service's habit: the JSON text wrapped in a JSON string literal.
    static std::string wrapped(std::string const& json)
    {
        std::string out = "\"";
        for (char c : json)
            out += c == '"' ? std::string("\\\"") : std::string(1, c);
        return out + "\"";
    }

    void answer(std::string const& endpoint, std::string body, int status = 200)
    {
        m_server.route("/Service.svc/" + endpoint, { .status = status, .body = std::move(body) });
    }

    // Waits (in real time, virtual clock still) until the log has grown to the count.
    bool waitFor(OutcomeLog const& log, std::size_t count)
    {
        return runUntil([&log, count] { return log.entries.size() >= count; });
    }

    // Loads the caller once and gives the outcomes it reported by then.
    template <typename Caller, typename... Request>
    std::vector<std::string> loadOnce(
        std::shared_ptr<Caller> const& caller, std::shared_ptr<Request>... request)
    {
        OutcomeLog log;
        log.listen(*caller);
        caller->load(request...);
        EXPECT_TRUE(waitFor(log, 1));
        return log.entries;
    }

    std::string closedServiceURL()
    {
        int port;
        {
            rt::test::TestServer closed;
            port = closed.port();
        }
        return "http://127.0.0.1:" + std::to_string(port) + "/Service.svc/";
    }

    rt::test::TestServer m_server;
    OutcomeLog m_bus;
};

}
