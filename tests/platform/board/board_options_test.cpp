/*
 * Tests the board's input handling and the files it keeps between runs. The option tests build an
 * argv, let TakeBoardOptions remove the words it knows, and look at both the returned options and
 * what is left for the game. Address, settings-file and control-event tests call their function
 * directly on small inputs. The BoardFiles tests save and load accounts and pending games in a
 * temporary folder, so they touch the real file system and need POSIX permissions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/control_events.h"
#include "host/key_bindings.h"
#include "platform/board/board_account.h"
#include "platform/board/board_client.h"
#include "platform/board/board_commands.h"

namespace zirk::board {
namespace {

// Owns the strings behind an argv that the parser may change. The pointers lead into this object's
// own words, so a copy would still point at the original's strings.
struct Arguments {
    explicit Arguments(std::vector<std::string> given) : words(std::move(given)) {
        // The program name goes in before any pointer is taken: inserting at the front moves every
        // string, and pointers taken earlier would no longer match their words.
        words.insert(words.begin(), "zirk");
        for (std::string& word : words) pointers.push_back(word.data());
        count = static_cast<int>(pointers.size());
    }
    std::vector<std::string> Left() const { return {words.begin() + 1, words.begin() + 1 + (count - 1)}; }

    std::vector<std::string> words;
    std::vector<char*> pointers;
    // Passed to TakeBoardOptions, which lowers it to the number of words left. No null pointer
    // follows the last word, so this count is the only bound.
    int count;
};

TEST(BoardOptions, TakesItsOwnAndLeavesTheGamesInOrder) {
    Arguments arguments({"--practice", "visible", "--board", "http://b:8080/", "--ranked", "--no-panel"});
    const BoardCommandLine options = TakeBoardOptions(arguments.count, arguments.pointers.data());
    EXPECT_EQ(options.ExitStatus, -1);
    // The trailing slash is still here: taking the option does not normalise the address, which
    // NormalBoardAddress does separately.
    EXPECT_EQ(options.Address, "http://b:8080/");
    EXPECT_TRUE(options.Ranked);
    EXPECT_FALSE(options.Command());
    // Seven words went in, counting the program name; --board, its address and --ranked were
    // taken, which leaves four, closed up from index 1.
    ASSERT_EQ(arguments.count, 4);
    EXPECT_EQ(std::string(arguments.pointers[1]), "--practice");
    EXPECT_EQ(std::string(arguments.pointers[2]), "visible");
    EXPECT_EQ(std::string(arguments.pointers[3]), "--no-panel");
}

TEST(BoardOptions, RefusesWhatCannotGoTogether) {
    const std::vector<std::vector<std::string>> refused = {
        {"--join"},                                   // no name
        {"--join", ""},                               // an empty name
        {"--ranked", "--ranked"},                     // twice
        {"--ranked", "--daily"},                      // two games at once
        {"--join", "ann", "--submit", "last"},        // two commands
        {"--submit", "last", "--no-panel"},           // a command with a game's option
        {"--board", "http://b"},                      // a board with nothing to do there
        {"--board", "http://a", "--board", "http://b", "--ranked"},
    };
    for (const auto& words : refused) {
        Arguments arguments(words);
        testing::internal::CaptureStderr();
        const BoardCommandLine options = TakeBoardOptions(arguments.count, arguments.pointers.data());
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(options.ExitStatus, 2) << words.front() << " " << words.size();
        // One newline means the refusal is a single complete line on stderr, however many words
        // were wrong.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
}

TEST(BoardOptions, AddressesAreHttpWithoutTheirTrailingSlash) {
    std::string address;
    std::string problem;
    // Both slashes at the end go, not just one.
    ASSERT_TRUE(NormalBoardAddress("http://127.0.0.1:8080//", address, problem));
    EXPECT_EQ(address, "http://127.0.0.1:8080");
    ASSERT_TRUE(NormalBoardAddress("https://board.example", address, problem));
    for (const char* bad : {"127.0.0.1:8080", "ftp://b", "http://", "http://a b", "file:///etc/passwd"}) {
        EXPECT_FALSE(NormalBoardAddress(bad, address, problem)) << bad;
        EXPECT_FALSE(problem.empty());
    }
}

TEST(BoardOptions, ZirkConfNamesTheBoardOnceBesideTheKeys) {
    // The spaces and the # remark after the address must not become part of it.
    const KeyBindingsParse parsed = ParseKeyBindings("left = h\nboard = http://friends:8080  # ours\n");
    ASSERT_TRUE(parsed.Ok) << parsed.Problem;
    EXPECT_EQ(parsed.BoardAddress, "http://friends:8080");
    EXPECT_FALSE(ParseKeyBindings("board = http://a\nboard = http://b\n").Ok);
    EXPECT_FALSE(ParseKeyBindings("board =\n").Ok);
}

TEST(BoardOptions, ARankedGameHearsNoStepKeys) {
    ControlEvents events;
    for (ControlEvent event : {ControlEvent::StepFrames, ControlEvent::Escape, ControlEvent::RunFrames,
                               ControlEvent::Pause, ControlEvent::StepFrames}) {
        events.Add(event);
    }
    // Both StepFrames and the RunFrames between them go, so five events become two, and the
    // survivors close up in their old order.
    DropStepEvents(events);
    ASSERT_EQ(events.Count, 2);
    EXPECT_EQ(events.Events[0], ControlEvent::Escape);
    EXPECT_EQ(events.Events[1], ControlEvent::Pause);
}

class BoardFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("zirk-board-files-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended before TearDown may have left a folder of
        // this name.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Folder() const { return folder_.string(); }

    std::filesystem::path folder_;
};

TEST_F(BoardFiles, KeysAreKeptForTheOwnerAloneAndReadBack) {
    std::vector<BoardAccount> accounts;
    std::string error;
    // A folder with no accounts file loads successfully as an empty list, so a first run is not an
    // error.
    ASSERT_TRUE(LoadAccounts(Folder(), accounts, error)) << error;  // none yet
    EXPECT_TRUE(accounts.empty());
    // The space in the name checks that the file format does not split a name into two fields.
    accounts.push_back({"http://a:1", "Ann Lee", std::string(64, 'a')});
    accounts.push_back({"http://b:2", "bo", std::string(64, 'b')});
    ASSERT_TRUE(SaveAccounts(Folder(), accounts, error)) << error;
    struct stat status = {};
    ASSERT_EQ(::stat((Folder() + "/board-keys.txt").c_str(), &status), 0);
    // The mask drops the file-type bits that st_mode also holds; 0600 is read and write for the
    // owner and nothing for anyone else.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    std::vector<BoardAccount> read;
    ASSERT_TRUE(LoadAccounts(Folder(), read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    const BoardAccount* account = AccountFor(read, "http://a:1");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->Name, "Ann Lee");
    EXPECT_EQ(account->Key, std::string(64, 'a'));
    EXPECT_EQ(AccountFor(read, "http://c:3"), nullptr);
}

TEST_F(BoardFiles, PendingGamesSurviveAndATornLineIsSkipped) {
    std::vector<PendingGame> games = {{"http://a:1", "t1", "20270105-000000-000.keys"}};
    std::string error;
    ASSERT_TRUE(SavePending(Folder(), games, error)) << error;
    {
        std::FILE* file = std::fopen((Folder() + "/board-pending.txt").c_str(), "a");
        // A line as an interrupted write leaves it: two of the three fields and no newline.
        // Loading must still succeed and return just the whole line before it.
        std::fputs("http://a:1\tcut", file);
        // Closing flushes the buffered text; without it LoadPending might not see the torn line at
        // all.
        std::fclose(file);
    }
    std::vector<PendingGame> read;
    ASSERT_TRUE(LoadPending(Folder(), read, error)) << error;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Ticket, "t1");
    EXPECT_EQ(read[0].GameFile, "20270105-000000-000.keys");
}

}  // namespace
}  // namespace zirk::board
