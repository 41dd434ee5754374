#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace listing {

enum class FaultMode {
    Slow, // answers after a delay
    Stall, // holds the answer until released (or the service stops)
    Drop, // sends the headers and half the body, then closes the connection
    Garbage, // answers an HTML error page with status 200
    Status, // answers an error status with an HTML page
    BareFalse, // answers the bare word false
    BareTrue, // answers the bare word true
    Empty, // answers the empty list
    Change, // from the second call on, every answer differs from the one before
};

struct Fault {
    FaultMode mode = FaultMode::Slow;
    int delayMs = 3000;
    int status = 500;
    int times = -1; // how many answers it applies to; -1 for all until cleared
};

// One applied fault: what to do with this answer.
struct FaultUse {
    Fault fault;
    int revision = 0; // for Change: how many changed answers came before this one
};

// The fault switches, shared by the handler threads. A fault set for one endpoint wins over
// one set for every endpoint ("*").
class FaultSwitches {
public:
    static constexpr std::string_view everyEndpoint = "*";
    static constexpr auto longestStall = std::chrono::minutes(10);

    static std::optional<FaultMode> modeNamed(std::string_view);
    static std::string_view nameOf(FaultMode);

    void set(std::string const& endpoint, Fault);
    // Removes every fault and lets every stalled answer go.
    void clear();
    enum class Scope { EndpointOrEvery, EndpointOnly };
    // Takes one use of the fault that applies to the endpoint, if any.
    std::optional<FaultUse> take(std::string const& endpoint, Scope = Scope::EndpointOrEvery);

    // Lets one stalled answer go, one stalled now or the next one to stall.
    void release();
    // Waits for a release, a clear, the end of the service, or the longest stall.
    void waitForRelease();
    // Waits for the delay or the end of the service.
    void sleep(int delayMs);
    // Wakes every waiting answer for good.
    void stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, Fault, std::less<>> m_faults;
    std::map<std::string, int, std::less<>> m_revisions;
    int m_pendingReleases = 0;
    std::uint64_t m_generation = 0;
    bool m_isStopping = false;
};

}
