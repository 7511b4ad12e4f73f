#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "tools/zirk-board/sql_connection.h"

namespace zirk::board {

// A statement as written for both databases ($1 parameters, the type BYTES) in each one's
// own spelling.
std::string ForSqlite(std::string_view sql);
std::string ForPostgres(std::string_view sql);

std::unique_ptr<SqlConnection> OpenSqliteConnection(const std::string& path);
std::unique_ptr<SqlConnection> OpenPostgresConnection(const std::string& url);

}  // namespace zirk::board
