/*
 * Fits the shared SQL text to each database, opens a connection by its URL, and keeps idle
 * connections for reuse.
 */
#include "tools/zirk-board/sql_text.h"

namespace zirk::board {
namespace {

constexpr std::string_view BytesType = "BYTES";

// Replaces the word wherever it stands in upper case, not just as a column's type, so statements
// must not use it for anything else.
std::string WithBytesType(std::string_view sql, std::string_view localType) {
    std::string out(sql);
    // The search goes on after the inserted text, so that text is never searched again.
    for (size_t at = out.find(BytesType); at != std::string::npos; at = out.find(BytesType, at + localType.size())) {
        out.replace(at, BytesType.size(), localType);
    }
    return out;
}

}  // namespace

std::string ForSqlite(std::string_view sql) {
    std::string out = WithBytesType(sql, "BLOB");
    // $N is a named parameter to SQLite; ?N is the same number.
    for (char& c : out) c = c == '$' ? '?' : c;
    return out;
}

std::string ForPostgres(std::string_view sql) { return WithBytesType(sql, "BYTEA"); }

std::unique_ptr<SqlConnection> OpenSqlConnection(const std::string& url) {
    constexpr std::string_view Sqlite = "sqlite:";
    if (url.starts_with(Sqlite)) {
        const std::string path = url.substr(Sqlite.size());
        if (path.empty()) throw SqlError("the database sqlite: names no file", false, false);
        return OpenSqliteConnection(path);
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) return OpenPostgresConnection(url);
    throw SqlError("unknown database " + url + ": expected sqlite:PATH or postgresql://...", false, false);
}

SqlPool::Lease SqlPool::Take() {
    {
        // The lock covers only the idle list; opening a connection happens after it is released,
        // so a slow one does not hold up other threads.
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<SqlConnection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, OpenSqlConnection(url_));
}

void SqlPool::Give(std::unique_ptr<SqlConnection> connection) {
    // A lease that was discarded gives back null, which must not enter the idle list.
    if (!connection) return;
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

}  // namespace zirk::board
