/*
 * Runs SQLite work in request order, one job per turn of the event loop. open and execute wrap
 * their work in a closure for enqueue, which queues it and returns a subscription that cancels it.
 * schedule posts runNext, which runs the first job still wanted and then schedules the next, so a
 * statement queued after a successful open finds m_connection set.
 */
#include "platform/io/AsyncSqlConnection.h"

#include <sqlite3.h>

namespace rt {

AsyncSqlConnection::AsyncSqlConnection(EventLoop& loop)
    : m_loop(loop)
    , m_anchor(std::make_shared<AsyncSqlConnection*>(this))
{
}

AsyncSqlConnection::~AsyncSqlConnection() = default;

Subscription AsyncSqlConnection::enqueue(std::function<void()> run)
{
    auto job = std::make_shared<Job>(Job { .run = std::move(run) });
    m_queue.push_back(job);
    schedule();
    std::weak_ptr<Job> weakJob = job;
    return Subscription([weakJob] {
        if (auto cancelled = weakJob.lock()) {
            cancelled->isCancelled = true;
            // Frees what the closure captured at once, since the job itself stays queued until
            // runNext discards it.
            cancelled->run = nullptr;
        }
    });
}

void AsyncSqlConnection::schedule()
{
    // One pending turn is enough for the whole queue, because runNext posts the following one.
    if (!m_queue.empty() && !m_turn.isActive())
        m_turn = m_loop.post([this] { runNext(); });
}

void AsyncSqlConnection::runNext()
{
    // Cleared first so that schedule can post again, also when a handler enqueues more work.
    m_turn = Subscription();
    while (!m_queue.empty() && m_queue.front()->isCancelled)
        m_queue.pop_front();
    if (m_queue.empty())
        return;
    auto job = m_queue.front();
    m_queue.pop_front();
    // Expires when the destructor drops m_anchor, which tells after run() whether this object
    // still exists.
    std::weak_ptr<AsyncSqlConnection*> anchor = m_anchor;
    // Moved out of the job, because a handler that drops its own subscription clears job->run
    // while the closure is still executing.
    auto run = std::move(job->run);
    run();
    // The handler may have ended the connection.
    if (!anchor.expired())
        schedule();
}

Subscription AsyncSqlConnection::open(
    std::filesystem::path path, std::function<void(Result<void, SqlError> const&)> onOpened, SqlOpenMode mode)
{
    m_isOpening = true;
    return enqueue([this, path = std::move(path), onOpened = std::move(onOpened), mode] {
        m_isOpening = false;
        auto opened = SqlConnection::open(path, mode);
        Result<void, SqlError> outcome;
        if (opened.isOk())
            m_connection = std::move(opened).value();
        else
            outcome = fail(opened.error());
        if (onOpened)
            onOpened(outcome);
    });
}

Subscription AsyncSqlConnection::execute(std::string sql, SqlBindings bindings, SqlHandlers handlers)
{
    return enqueue([this, sql = std::move(sql), bindings = std::move(bindings),
                       handlers = std::move(handlers)] {
        if (!m_connection) {
            if (handlers.onError)
                handlers.onError(SqlError { .code = SQLITE_MISUSE, .message = "The connection is not open" });
            return;
        }
        auto result = m_connection->execute(sql, bindings);
        if (!result.isOk()) {
            if (handlers.onError)
                handlers.onError(result.error());
            return;
        }
        if (handlers.onResult)
            handlers.onResult(result.value());
    });
}

}
