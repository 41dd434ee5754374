/*
 * Keeps the faults by endpoint name, hands them out one use at a time and parks the threads whose
 * answers must wait. One mutex guards all the state and one condition variable serves both kinds
 * of waiter, so each waiter checks its own condition again when woken. take() tells which fault
 * applies, while waitForRelease() and sleep() do the blocking; stop() ends both for good.
 */
#include "tools/listing-service/FaultSwitches.h"

#include <array>
#include <utility>

namespace listing {

namespace {

    constexpr std::array<std::pair<FaultMode, std::string_view>, 9> modeNames { {
        { FaultMode::Slow, "slow" },
        { FaultMode::Stall, "stall" },
        { FaultMode::Drop, "drop" },
        { FaultMode::Garbage, "garbage" },
        { FaultMode::Status, "status" },
        { FaultMode::BareFalse, "false" },
        { FaultMode::BareTrue, "true" },
        { FaultMode::Empty, "empty" },
        { FaultMode::Change, "change" },
    } };

}

std::optional<FaultMode> FaultSwitches::modeNamed(std::string_view name)
{
    for (auto const& [mode, text] : modeNames) {
        if (text == name)
            return mode;
    }
    return std::nullopt;
}

std::string_view FaultSwitches::nameOf(FaultMode mode)
{
    for (auto const& [each, text] : modeNames) {
        if (each == mode)
            return text;
    }
    // A mode missing from the table gives an empty name.
    return {};
}

void FaultSwitches::set(std::string const& endpoint, Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[endpoint] = fault;
    // The next Change fault on this endpoint counts its answers from 0 again.
    m_revisions.erase(endpoint);
}

void FaultSwitches::clear()
{
    {
        std::lock_guard lock(m_mutex);
        m_faults.clear();
        m_revisions.clear();
        m_pendingReleases = 0;
        // Waiters compare this number with the one they saw on entry, so a clear frees them all
        // although the release count is back at 0.
        ++m_generation;
    }
    m_wake.notify_all();
}

std::optional<FaultUse> FaultSwitches::take(std::string const& endpoint, Scope scope)
{
    std::lock_guard lock(m_mutex);
    auto found = m_faults.find(endpoint);
    if (found == m_faults.end() && scope == Scope::EndpointOrEvery)
        found = m_faults.find(everyEndpoint);
    if (found == m_faults.end())
        return std::nullopt;
    FaultUse use { .fault = found->second };
    // Counted under the endpoint asked for, even when the fault was set for "*". Successive calls
    // get the revisions 0, 1, 2.
    if (use.fault.mode == FaultMode::Change)
        use.revision = m_revisions[endpoint]++;
    // With times at 2, the first use leaves 1 and the second erases the entry; -1 and 0 are not
    // counted down. The answer already holds its own copy of the fault.
    if (found->second.times > 0 && --found->second.times == 0)
        m_faults.erase(found);
    return use;
}

void FaultSwitches::release()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_pendingReleases;
    }
    m_wake.notify_all();
}

void FaultSwitches::waitForRelease()
{
    std::unique_lock lock(m_mutex);
    auto generation = m_generation;
    bool isReleased = m_wake.wait_for(lock, longestStall,
        [this, generation] { return m_isStopping || m_generation != generation || m_pendingReleases > 0; });
    // A waiter freed by a release uses it up. After a clear the count was already reset, and
    // taking one off could push it below 0.
    if (isReleased && !m_isStopping && m_generation == generation)
        --m_pendingReleases;
}

void FaultSwitches::sleep(int delayMs)
{
    std::unique_lock lock(m_mutex);
    // A release or a clear wakes this thread too, but the condition sends it back to wait out the
    // rest of the delay.
    m_wake.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_isStopping; });
}

void FaultSwitches::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_isStopping = true;
    }
    m_wake.notify_all();
}

}
