// zirk-board's command line: its statuses and its one line, before it serves.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/zirk-board/board_process.h"
#include "tools/zirk-board/sql_connection.h"

namespace zirk::testing {
namespace {

void ExpectOneLine(const std::string& text, const std::string& context) {
    // Must come first: in an empty text find gives npos and size() - 1 wraps around to the same
    // value, so the next check would pass.
    ASSERT_FALSE(text.empty()) << context;
    // The first newline must be the last character, which refuses both a second line and a line
    // without its end.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << context << ": " << text;
    EXPECT_EQ(text.rfind("zirk-board: ", 0), 0u) << context << ": " << text;
}

TEST(BoardStart, RefusesBadOptionsWithStatusTwoAndTheRestWithOne) {
    const std::string folder = TemporaryFolder();
    const std::string database = "sqlite:" + folder + "/board.db";
    // Status 2 is for options that cannot be understood, such as port 65536, one past the largest.
    // Status 1 is for well-formed options that fail in use: a missing folder, or an address
    // reserved for documentation that this machine does not have.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"--bogus"}, 2},
        {{"--listen"}, 2},
        {{"--listen", "127.0.0.1"}, 2},
        {{"--listen", "127.0.0.1:65536"}, 2},
        {{"--verifiers", "0"}, 2},
        {{"--verifiers", "two"}, 2},
        {{"--database", "mysql://x"}, 2},
        {{"--database", "sqlite:"}, 2},
        {{"--database", "sqlite:" + folder + "/no/such/folder/board.db", "--listen", "127.0.0.1:0"}, 1},
        {{"--database", database, "--page", folder + "/no-page", "--listen", "127.0.0.1:0"}, 1},
        {{"--database", database, "--listen", "192.0.2.1:0"}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{BoardProgram()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string out, err;
        // RunProgram returns only after the program has ended, so each case must fail before the
        // board starts to serve.
        EXPECT_EQ(RunProgram(argv, out, err), c.status) << c.arguments[0];
        EXPECT_EQ(out, "") << c.arguments[0];
        ExpectOneLine(err, c.arguments[0]);
    }

    // An address taken.
    BoardProcess first;
    // Stays running while the second program is given its port, or the port would be free again.
    ASSERT_TRUE(first.Start({"--database", database})) << first.Error;
    std::string out, err;
    EXPECT_EQ(RunProgram({BoardProgram(), "--database", database, "--listen", "127.0.0.1:" + std::to_string(first.Port())},
                         out, err),
              1);
    ExpectOneLine(err, "an address taken");
    EXPECT_EQ(first.Stop(), 0);

    // A database of a newer schema.
    board::OpenSqlConnection(database)->Query("UPDATE board_meta SET value = '99' WHERE name = 'schema'");
    EXPECT_EQ(RunProgram({BoardProgram(), "--database", database, "--listen", "127.0.0.1:0"}, out, err), 1);
    ExpectOneLine(err, "a newer schema");
    // The message has to name the schema number it found.
    EXPECT_NE(err.find("99"), std::string::npos) << err;
    std::filesystem::remove_all(folder);
}

TEST(BoardStart, HelpNamesEveryOptionAndTheDefaultDatabaseIsInTheDataFolder) {
    std::string out, err;
    ASSERT_EQ(RunProgram({BoardProgram(), "--help"}, out, err), 0);
    for (const char* option : {"--listen", "--database", "--page", "--verifiers", "--help", "--version"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }
    ASSERT_EQ(RunProgram({BoardProgram(), "--version"}, out, err), 0);
    EXPECT_EQ(out.rfind("zirk-board ", 0), 0u);

    const std::string folder = TemporaryFolder();
    // Set before Start because the child inherits the environment at the fork. The data folder
    // does not exist yet, so the board has to create it.
    setenv("ZIRK_BOARD_DATA", (folder + "/data").c_str(), 1);
    BoardProcess board;
    ASSERT_TRUE(board.Start({})) << board.Error;
    EXPECT_TRUE(std::filesystem::exists(folder + "/data/board.db"));
    EXPECT_EQ(board.Stop(), 0);
    // The variable belongs to the whole test process and would otherwise reach boards started by
    // later tests.
    unsetenv("ZIRK_BOARD_DATA");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zirk::testing
