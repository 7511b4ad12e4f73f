// PostgreSQL behind SqlConnection, through libpq: the database several servers share.
#include <libpq-fe.h>

#include <cstring>

#include "tools/zirk-board/sql_connection.h"
#include "tools/zirk-board/sql_text.h"

namespace zirk::board {
namespace {

// The schema lock's number, any fixed one: pg_advisory_xact_lock takes a 64-bit key.
constexpr int64_t SchemaLockKey = 0x7a69726b626f6172;  // "zirkboar"

// Owns one libpq connection from constructor to destructor. Each statement goes through Run, which
// translates it, binds the parameters and turns a refusal into SqlError; Query and QueryBytes copy
// the cells out and clear the result.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) {
        connection_ = PQconnectdb(url.c_str());
        if (PQstatus(connection_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish. A failed
            // connection has to be finished as well, and here by hand, since a constructor that
            // throws gets no destructor call.
            std::string why = PQerrorMessage(connection_);
            PQfinish(connection_);
            connection_ = nullptr;
            throw SqlError("cannot open the database: " + OneLine(why), false, false);
        }
        // CREATE ... IF NOT EXISTS and its kin speak as notices: not the server's output.
        PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
    }
    ~PostgresConnection() override {
        if (connection_ != nullptr) PQfinish(connection_);
    }

    SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params = {}) override {
        PGresult* result = Run(sql, params, 0);
        SqlRows rows;
        const int count = PQntuples(result), columns = PQnfields(result);
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL, so only this test tells NULL from
                // empty text.
                if (PQgetisnull(result, r, c)) {
                    row.emplace_back();
                } else {
                    row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    std::optional<std::string> QueryBytes(std::string_view sql, const std::vector<SqlValue>& params) override {
        // Format 1 asks for binary results: a BYTEA cell arrives as its raw bytes rather than as
        // escaped text.
        PGresult* result = Run(sql, params, 1);
        std::optional<std::string> value;
        // No row and a NULL cell both give nullopt.
        if (PQntuples(result) > 0 && !PQgetisnull(result, 0, 0)) {
            value = std::string(PQgetvalue(result, 0, 0), static_cast<size_t>(PQgetlength(result, 0, 0)));
        }
        PQclear(result);
        return value;
    }

    void BeginWrite() override { Query("BEGIN", {}); }
    // The lock lasts until the transaction ends, so this belongs after BeginWrite; outside a
    // transaction it would be released as soon as the statement is done.
    void LockSchema() override { Query("SELECT pg_advisory_xact_lock($1)", {SchemaLockKey}); }
    bool IsPostgres() const override { return true; }

private:
    // libpq messages end in a newline and may hold several lines: "a\nb\n" becomes "a b".
    static std::string OneLine(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        for (char& c : text) c = c == '\n' ? ' ' : c;
        return text;
    }

    // Returns only a successful result, which the caller must free with PQclear.
    PGresult* Run(std::string_view sql, const std::vector<SqlValue>& params, int resultFormat) {
        const std::string local = ForPostgres(sql);
        // Holds the text that values points into. It gets its full size here and never grows, so
        // the pointers stay good until PQexecParams returns.
        std::vector<std::string> numbers(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& value = params[i];
            if (std::holds_alternative<std::nullptr_t>(value)) {
                // A null pointer is how libpq is told SQL NULL.
                values[i] = nullptr;
            } else if (const auto* number = std::get_if<int64_t>(&value)) {
                numbers[i] = std::to_string(*number);
                values[i] = numbers[i].c_str();
            } else if (const auto* text = std::get_if<std::string_view>(&value)) {
                // libpq reads text parameters up to their zero: a copy that has one.
                numbers[i] = std::string(*text);
                values[i] = numbers[i].c_str();
            } else {
                const std::string_view bytes = std::get<SqlBytes>(value).Bytes;
                values[i] = bytes.data();
                // Length and format matter for binary parameters only; the others keep format 0,
                // text, and libpq ignores their length.
                lengths[i] = static_cast<int>(bytes.size());
                formats[i] = 1;
            }
        }
        PGresult* result = PQexecParams(connection_, local.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                        lengths.data(), formats.data(), resultFormat);
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        // result may be null, when libpq could not make one; the calls here take that, and the
        // message then comes from the connection.
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        // Both code and why are copies, because PQclear frees the text they come from.
        const std::string code = state == nullptr ? "" : state;
        const std::string why = OneLine(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(connection_));
        PQclear(result);
        // 23505 is a unique violation; 40001 is a serialization failure and 40P01 a deadlock,
        // after which the transaction can be run again.
        throw SqlError("PostgreSQL: " + why, code == "23505", code == "40001" || code == "40P01");
    }

    PGconn* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgresConnection(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace zirk::board
