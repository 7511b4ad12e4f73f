#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zirk::board {

// A statement's parameter: SQL NULL, an integer, text, or bytes (a record).
struct SqlBytes {
    std::string_view Bytes;
};
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string_view, SqlBytes>;
// A result's cells as text (integers in decimal), NULL as nullopt.
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

// A database's refusal. Unique is set for a broken uniqueness (a name or a game already
// there), Retry for a conflict of two writers that the same work may simply try again.
struct SqlError : std::runtime_error {
    SqlError(const std::string& what, bool unique, bool retry) : std::runtime_error(what), Unique(unique), Retry(retry) {}
    bool Unique;
    bool Retry;
};

// One connection to SQLite or PostgreSQL. Statements are written once for both, with
// parameters $1, $2, ... and the type BYTES for a column of bytes.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // The one cell of bytes the statement gives, nullopt when it gives no row.
    virtual std::optional<std::string> QueryBytes(std::string_view sql, const std::vector<SqlValue>& params) = 0;
    // Starts a transaction that will write: SQLite takes its write lock at once.
    virtual void BeginWrite() = 0;
    // Holds the schema's lock for the transaction, so that two servers starting on one
    // database do not make its tables twice.
    virtual void LockSchema() = 0;
    virtual bool IsPostgres() const = 0;
    void Commit() { Query("COMMIT"); }
    void Rollback() { Query("ROLLBACK"); }
};

// Opens a connection by the --database URL: "sqlite:PATH" or "postgresql://..."
// ("postgres://" too). Throws SqlError with one line when it cannot.
std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& url);

// Connections kept for reuse by the server's threads, opened as they are needed.
class SqlPool {
public:
    explicit SqlPool(std::string url) : url_(std::move(url)) {}

    class Lease {
    public:
        Lease(SqlPool& pool, std::unique_ptr<SqlConnection> connection) : pool_(pool), connection_(std::move(connection)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { pool_.Give(std::move(connection_)); }
        SqlConnection* operator->() { return connection_.get(); }
        SqlConnection& operator*() { return *connection_; }
        // A connection that failed is closed rather than reused.
        void Discard() { connection_.reset(); }

    private:
        SqlPool& pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    Lease Take();

private:
    void Give(std::unique_ptr<SqlConnection> connection);

    const std::string url_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// A transaction that rolls back unless committed.
class SqlTransaction {
public:
    explicit SqlTransaction(SqlConnection& connection) : connection_(connection) { connection_.BeginWrite(); }
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    ~SqlTransaction() {
        if (open_) {
            try {
                connection_.Rollback();
            } catch (const SqlError&) {
            }
        }
    }
    void Commit() {
        connection_.Commit();
        open_ = false;
    }

private:
    SqlConnection& connection_;
    bool open_ = true;
};

}  // namespace zirk::board
