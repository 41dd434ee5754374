#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/Result.h"
#include "platform/io/SqlConnection.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

namespace rt {

struct SqlHandlers {
    std::function<void(SqlRows&)> onResult;
    std::function<void(SqlError const&)> onError;
};

// An SQLite connection whose open, results and errors arrive on later turns of the loop, in
// the order asked. Statements wait while the connection opens. Dropping
// a statement's subscription before it ran takes it out of the queue.
class AsyncSqlConnection {
public:
    explicit AsyncSqlConnection(EventLoop& loop);
    ~AsyncSqlConnection();
    AsyncSqlConnection(AsyncSqlConnection const&) = delete;
    AsyncSqlConnection& operator=(AsyncSqlConnection const&) = delete;

    [[nodiscard]] Subscription open(std::filesystem::path path,
        std::function<void(Result<void, SqlError> const&)> onOpened,
        SqlOpenMode mode = SqlOpenMode::ReadWriteCreate);
    [[nodiscard]] Subscription execute(std::string sql, SqlBindings bindings, SqlHandlers handlers);
    [[nodiscard]] Subscription begin(SqlHandlers handlers)
    {
        return execute("BEGIN", {}, std::move(handlers));
    }
    [[nodiscard]] Subscription commit(SqlHandlers handlers)
    {
        return execute("COMMIT", {}, std::move(handlers));
    }
    [[nodiscard]] Subscription rollback(SqlHandlers handlers)
    {
        return execute("ROLLBACK", {}, std::move(handlers));
    }

    bool isOpen() const { return m_connection != nullptr; }
    bool isIdle() const { return m_queue.empty(); }
    // The synchronous connection underneath, once open (for backups).
    SqlConnection* connection() { return m_connection.get(); }

private:
    struct Job {
        std::function<void()> run;
        bool isCancelled = false;
    };

    Subscription enqueue(std::function<void()> run);
    void schedule();
    void runNext();

    EventLoop& m_loop;
    std::unique_ptr<SqlConnection> m_connection;
    bool m_isOpening = false;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<AsyncSqlConnection*> m_anchor;
    Subscription m_turn;
};

}
