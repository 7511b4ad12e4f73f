// SQLite behind SqlConnection: one file, written with a write-ahead log and a full sync at
// every commit, so that a committed game survives a kill of the server or of the machine.
#include <sqlite3.h>

#include <map>

#include "tools/zirk-board/sql_connection.h"
#include "tools/zirk-board/sql_text.h"

namespace zirk::board {
namespace {

// How long a call keeps trying for a lock that another connection holds before it gives up with
// SQLITE_BUSY.
constexpr int BusyWaitMilliseconds = 10000;

// Holds one connection and the statements prepared on it. SQLITE_OPEN_NOMUTEX turns off SQLite's
// locking of the connection and statements_ has no lock of its own, so two threads must not use
// one object at the same time.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        const int opened = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                           nullptr);
        if (opened != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before the close. A failed open
            // can also leave no handle at all, and then only the result code can name the cause.
            const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqlError("cannot open the database " + path + ": " + why, false, false);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, BusyWaitMilliseconds);
        try {
            Query("PRAGMA journal_mode=WAL");
            Query("PRAGMA synchronous=FULL");
        } catch (const SqlError& error) {
            // A constructor that throws gets no destructor call, so the handle and any statement
            // already prepared are released here.
            Close();
            throw SqlError("cannot open the database " + path + ": " + error.what(), false, false);
        }
    }
    ~SqliteConnection() override { Close(); }

    SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) override {
        sqlite3_stmt* statement = Prepared(sql, params);
        SqlRows rows;
        while (true) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) Fail(statement);
            SqlRow row;
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    // The text is asked for before its length, because the conversion to text
                    // settles the byte count: an integer 42 comes back as "42" with 2 bytes.
                    // Taking the length from SQLite also keeps zero bytes inside a value.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    // Gives the first column of the first row and ignores further rows. No row gives nullopt,
    // while a NULL or an empty blob gives an empty string.
    std::optional<std::string> QueryBytes(std::string_view sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = Prepared(sql, params);
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) {
            sqlite3_reset(statement);
            return std::nullopt;
        }
        if (step != SQLITE_ROW) Fail(statement);
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        std::string value(bytes == nullptr ? "" : std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, 0))));
        // The statement stopped on a row and is still reading. The reset ends that read, and it
        // comes after the copy because it invalidates the blob's pointer.
        sqlite3_reset(statement);
        return value;
    }

    // Takes the write lock at the start, where the busy timeout applies. A transaction that began
    // as a reader could be refused at its first write, after part of its work was done.
    void BeginWrite() override { Query("BEGIN IMMEDIATE", {}); }
    void LockSchema() override {}
    bool IsPostgres() const override { return false; }

private:
    // Finds or prepares the statement for sql and binds params to it. The key is the text before
    // ForSqlite, so a repeated call skips both the translation and the preparation. Entries stay
    // until Close, so changing values belong in params and not in the text.
    sqlite3_stmt* Prepared(std::string_view sql, const std::vector<SqlValue>& params) {
        const std::string key(sql);
        auto found = statements_.find(key);
        if (found == statements_.end()) {
            const std::string local = ForSqlite(sql);
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db_, local.c_str(), static_cast<int>(local.size()), &statement, nullptr) != SQLITE_OK) {
                throw SqlError(std::string("SQLite: ") + sqlite3_errmsg(db_), false, false);
            }
            found = statements_.emplace(key, statement).first;
        }
        sqlite3_stmt* statement = found->second;
        // SQLite refuses to bind to a statement that is still in the middle of a run, and a reset
        // alone keeps the old bindings, so both calls are needed before reuse.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1, so params[0] is bound at 1.
            const int at = static_cast<int>(i + 1);
            const SqlValue& value = params[i];
            int bound = SQLITE_OK;
            if (std::holds_alternative<std::nullptr_t>(value)) {
                bound = sqlite3_bind_null(statement, at);
            } else if (const auto* number = std::get_if<int64_t>(&value)) {
                bound = sqlite3_bind_int64(statement, at, *number);
            } else if (const auto* text = std::get_if<std::string_view>(&value)) {
                // SQLITE_TRANSIENT makes SQLite copy the value. The statement outlives this call
                // in the cache, while the caller's view need not.
                bound = sqlite3_bind_text64(statement, at, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                const std::string_view bytes = std::get<SqlBytes>(value).Bytes;
                bound = sqlite3_bind_blob64(statement, at, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            }
            if (bound != SQLITE_OK) throw SqlError(std::string("SQLite: ") + sqlite3_errmsg(db_), false, false);
        }
        return statement;
    }

    [[noreturn]] void Fail(sqlite3_stmt* statement) {
        // The code and the message are read before the reset, since a later call on the connection
        // may replace them.
        const int code = sqlite3_extended_errcode(db_);
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        const bool unique = code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
        // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 0xff is 5, SQLITE_BUSY.
        const bool retry = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
        throw SqlError("SQLite: " + why, unique, retry);
    }

    // Statements are finalized first, because sqlite3_close refuses a connection that still has
    // any.
    void Close() {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        statements_.clear();
        if (db_ != nullptr) sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& path) {
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace zirk::board
