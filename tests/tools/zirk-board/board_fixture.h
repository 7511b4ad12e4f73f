#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tools/zirk-board/board_process.h"

namespace zirk::testing {

using Json = nlohmann::json;

// A board on a fresh database of the kind the test is given ("sqlite": a file in a
// temporary folder; "postgresql": a new database on the server ZIRK_BOARD_POSTGRES
// names), and a page folder of its own.
class BoardTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a board on the test's database; more boards may share it.
    void StartBoard(BoardProcess& board, const std::vector<std::string>& more = {});
    uint16_t Port() const { return board_.Port(); }

    std::string Join(const std::string& name);
    Json Ticket(const std::string& key, bool daily = false);
    HttpAnswer Submit(const std::string& key, const std::string& record, const std::string& ticket = "");
    static Json Parsed(const HttpAnswer& answer);
    // The answer is {"error": "one line"} with the status.
    static void ExpectError(const HttpAnswer& answer, int status, const std::string& context);

    bool postgres_ = false;
    std::string folder_;
    std::string database_;
    std::string page_;
    std::string postgresName_;
    BoardProcess board_;
};

// The test's databases: SQLite always, PostgreSQL when one is named.
#define ZIRK_BOARD_DATABASES ::testing::Values("sqlite", "postgresql")

}  // namespace zirk::testing
