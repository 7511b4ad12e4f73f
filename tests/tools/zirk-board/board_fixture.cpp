/*
 * Gives each board test a running board with a database and page folder of its own, and wraps the
 * requests the tests send. SetUp picks the database from the test's parameter, writes the page
 * files and starts the board last, because its arguments need both paths. Join returns the key
 * that Ticket and Submit send along, and Ticket returns the seed and ticket for a ranked record.
 * TearDown also runs after a skipped or failed SetUp, so it checks what exists before removing it.
 */
#include "tests/tools/zirk-board/board_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tools/zirk-board/secrets.h"
#include "tools/zirk-board/sql_connection.h"

namespace zirk::testing {
namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The server's URL with another database's name in place of its own.
std::string WithDatabase(const std::string& url, const std::string& name) {
    // The search starts behind "://" so that the scheme's own slashes are not taken for the
    // path's. With the name "new", a URL ending in host/main?x=1 ends in host/new?x=1.
    const size_t slash = url.find('/', url.find("://") + 3);
    const size_t query = url.find('?');
    std::string made = slash == std::string::npos ? url : url.substr(0, slash);
    made += "/" + name;
    if (query != std::string::npos) made += url.substr(query);
    return made;
}

}  // namespace

void BoardTest::SetUp() {
    postgres_ = std::string(GetParam()) == "postgresql";
    folder_ = TemporaryFolder();
    ASSERT_FALSE(folder_.empty());
    if (postgres_) {
        const char* server = std::getenv("ZIRK_BOARD_POSTGRES");
        if (server == nullptr || *server == 0) {
            GTEST_SKIP() << "no PostgreSQL: ZIRK_BOARD_POSTGRES names none (.ci/board starts one and sets it)";
        }
        // A random name keeps tests that share a server apart. It is stored before the CREATE, so
        // TearDown tries the drop even when creating failed; IF EXISTS covers that case.
        postgresName_ = "zirk_test_" + board::RandomHex(8);
        try {
            board::OpenSqlConnection(server)->Query("CREATE DATABASE " + postgresName_);
        } catch (const board::SqlError& error) {
            // With this variable set, a server that is named but fails is an error; otherwise the
            // test is skipped.
            if (std::getenv("ZIRK_BOARD_POSTGRES_REQUIRED") != nullptr) FAIL() << "PostgreSQL: " << error.what();
            GTEST_SKIP() << "no PostgreSQL reachable at ZIRK_BOARD_POSTGRES: " << error.what();
        }
        database_ = WithDatabase(server, postgresName_);
    } else {
        database_ = "sqlite:" + folder_ + "/board.db";
    }
    page_ = folder_ + "/page";
    std::filesystem::create_directories(page_);
    WriteFile(page_ + "/zirk.html", "<!doctype html><title>zirk</title>\n");
    WriteFile(page_ + "/zirk.js", "// the page\n");
    // The literal begins with a zero byte, so without the explicit length the string would be
    // empty.
    WriteFile(page_ + "/zirk.wasm", std::string("\0asm\1\0\0\0", 8));
    // A build's own files beside the page's, and a file beside the folder: none is served.
    WriteFile(page_ + "/CMakeCache.txt", "not the page\n");
    WriteFile(folder_ + "/secret.html", "not the page\n");
    StartBoard(board_);
}

void BoardTest::TearDown() {
    // The board stops first: PostgreSQL refuses to drop a database that still has connections.
    board_.Stop();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    if (!postgresName_.empty()) {
        try {
            board::OpenSqlConnection(std::getenv("ZIRK_BOARD_POSTGRES"))->Query("DROP DATABASE IF EXISTS " + postgresName_);
        } catch (const board::SqlError&) {
        }
    }
}

void BoardTest::StartBoard(BoardProcess& board, const std::vector<std::string>& more) {
    std::vector<std::string> arguments{"--database", database_, "--page", page_, "--verifiers", "2"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    // ASSERT leaves only this function, so a caller runs on after a failed start.
    ASSERT_TRUE(board.Start(arguments)) << board.Line << board.Error;
}

// The check is an EXPECT because ASSERT cannot be used in a function that returns a value. An
// answer without a key gives "".
std::string BoardTest::Join(const std::string& name) {
    const HttpAnswer answer = Send(Port(), "POST", "/api/players", Json{{"name", name}}.dump());
    EXPECT_EQ(answer.Status, 201) << name << ": " << answer.Body;
    const Json joined = Parsed(answer);
    return joined.value("key", "");
}

Json BoardTest::Ticket(const std::string& key, bool daily) {
    const HttpAnswer answer = Send(Port(), "POST", daily ? "/api/tickets?daily=1" : "/api/tickets", "", key);
    EXPECT_EQ(answer.Status, 201) << answer.Body;
    return Parsed(answer);
}

// The status is left to the caller, as refusals are sent through here too.
HttpAnswer BoardTest::Submit(const std::string& key, const std::string& record, const std::string& ticket) {
    return Send(Port(), "POST", ticket.empty() ? "/api/games" : "/api/games?ticket=" + ticket, record, key);
}

Json BoardTest::Parsed(const HttpAnswer& answer) {
    // The false turns parse exceptions off; a body that is not JSON becomes an empty object.
    Json parsed = Json::parse(answer.Body, nullptr, false);
    return parsed.is_discarded() ? Json::object() : parsed;
}

void BoardTest::ExpectError(const HttpAnswer& answer, int status, const std::string& context) {
    EXPECT_EQ(answer.Status, status) << context << ": " << answer.Body;
    EXPECT_EQ(answer.Header("content-type"), "application/json") << context;
    const Json error = Parsed(answer);
    // This has to be fatal, since the lines below read error["error"] as a string.
    ASSERT_TRUE(error.is_object() && error.size() == 1 && error.contains("error") && error["error"].is_string())
        << context << ": " << answer.Body;
    const std::string line = error["error"];
    EXPECT_FALSE(line.empty()) << context;
    EXPECT_EQ(line.find('\n'), std::string::npos) << context;
}

}  // namespace zirk::testing

namespace zirk::testing {
// Without the name function the runs would be numbered; with it they end in /sqlite and
// /postgresql.
INSTANTIATE_TEST_SUITE_P(Databases, BoardTest, ZIRK_BOARD_DATABASES,
                         [](const ::testing::TestParamInfo<const char*>& database) { return std::string(database.param); });
}  // namespace zirk::testing
