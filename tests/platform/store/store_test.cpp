#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/console_host.h"
#include "host/control_events.h"
#include "host/program_run.h"
#include "platform/headless/headless_host.h"
#include "script/key_script.h"
#include "platform/store/game_keeper.h"
#include "platform/store/kept_games.h"
#include "results/splits.h"
#include "results/stats.h"
#include "viewer/record_pace.h"
#include "state/player_state.h"
#include "platform/store/game_store.h"
#include "platform/store/line_mend.h"
#include "platform/store/kept_games.h"
#include "results/best_results.h"
#include "platform/store/replayed_result.h"
#include "platform/store/results_summary.h"
#include "tests/support/played_game.h"
#include "results/game_file_name.h"
#include "results/result_line.h"

namespace zirk {
namespace {

// A file that cannot be opened gives an empty string, so a missing index fails a comparison and
// does not stop the test.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary, so the text is flushed and the file closed when the statement ends.
// Folders on the path must already exist.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A data folder of its own for each test, named by ZIRK_DATA_DIR as a player would.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char name[] = "/tmp/zirk-store-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root_ = name;
        // Not made here: the store has to make this folder itself.
        folder_ = root_ + "/data";
        setenv("ZIRK_DATA_DIR", folder_.c_str(), 1);
    }
    // Runs also after a failed ASSERT in a test body, and removing root_ takes with it whatever a
    // test put beside the data folder.
    void TearDown() override {
        unsetenv("ZIRK_DATA_DIR");
        std::system(("rm -rf '" + root_ + "'").c_str());
    }

    // One program run: each script a game (play again between them), kept by the keeper.
    std::vector<std::string> PlayKept(const std::vector<std::string>& scripts) {
        std::vector<std::string> problems;
        for (const std::string& text : scripts) {
            GameStore store;
            std::vector<GameResult> results;
            std::string error;
            std::vector<std::string> notes;
            if (store.Open(error)) store.Load(results, notes);
            GameKeeper keeper(store, error, std::move(results), BestPaces{}, nullptr);
            KeyScriptParse parse = ParseKeyScript(text);
            EXPECT_TRUE(parse.Ok) << parse.Error;
            ResetGameGlobals();
            HeadlessHost host(parse.Script.Seed, std::move(parse.Script.Runs));
            EXPECT_EQ(RunGameAsProgram(host, keeper), 0);
            problems.insert(problems.end(), keeper.Problems().begin(), keeper.Problems().end());
        }
        return problems;
    }

    // The order counts: the Escape game is second, and a test looks for end=escape in the second
    // index line.
    static std::vector<std::string> ThreeGames() {
        return {testing::PlayAutoGame(7, 200000).Script,  // a top-out past level 100
                testing::PlayAutoGame(11, 2000, true).Script,  // Escape
                testing::PlayAutoGame(13, 200000).Script};
    }

    std::string Index() const { return ReadText(folder_ + "/results.txt"); }

    std::string root_;
    std::string folder_;
};

TEST_F(DataFolderTest, EveryGameIsKeptAndTheIndexIsMadeAgainTheSame) {
    EXPECT_TRUE(PlayKept(ThreeGames()).empty());
    struct stat status;
    ASSERT_EQ(stat(folder_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    const std::string index = Index();
    const std::vector<std::string> lines = Lines(index);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("end=escape"), std::string::npos);
    std::vector<std::string> names;
    std::string error;
    store::ListFolder(folder_ + "/games", names, error);
    EXPECT_EQ(names.size(), 3u);  // no temporary file is left

    GameStore store;
    ASSERT_TRUE(store.Open(error)) << error;
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    // The summary lost or older: made again from the index alone, the same.
    const std::string summary = ReadText(folder_ + "/summary.txt");
    EXPECT_EQ(Lines(summary).size(), 4u) << summary;
    unlink((folder_ + "/summary.txt").c_str());
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_EQ(ReadText(folder_ + "/summary.txt"), summary);
    EXPECT_EQ(results.size(), 3u);
    unlink((folder_ + "/results.txt").c_str());
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_EQ(Index(), index);
    EXPECT_EQ(ReadText(folder_ + "/summary.txt"), summary);
    EXPECT_TRUE(notes.empty());
    ASSERT_TRUE(store.Load(results, notes, true));  // --rebuild-results
    EXPECT_EQ(Index(), index);
    ASSERT_EQ(results.size(), 3u);
    for (const GameResult& result : results) EXPECT_EQ(result.When, WhenOfFileName(result.File));
    EXPECT_EQ(results[0].When.size(), 24u);
}

// An index of thousands of lines, read a part at a time and folded as it goes, gives the
// summary all of it at once gives: lines cut between two reads, bests in every part.
TEST_F(DataFolderTest, ASummaryMadeFromALargeIndexIsTheWholeIndexsSummary) {
    GameStore store;
    std::string error;
    ASSERT_TRUE(store.Open(error)) << error;
    const char* const grades[] = {"9", "8", "5", "1", "S1", "S4", "S9"};
    std::string index;
    std::vector<GameResult> lines;
    for (unsigned game = 0; game < 3000; ++game) {
        char line[320];  // times of whole frames: hundredths in steps of five
        std::snprintf(line, sizeof line,
                      "zirk1 2020-01-%02uT%02u:%02u:%02u.000Z 202001%02u-%02u%02u%02u-000.keys seed=%u frames=3800 "
                      "end=topout grade=%s level=%u score=%u time=%02u:%02u:%02u medals=000000 "
                      "sections=-,-,-,-,-,-,-,-,-,- setting=- size=2118 hash=4e8d3dee47971479",
                      1 + game / 86400, game / 3600 % 24, game / 60 % 60, game % 60, 1 + game / 86400,
                      game / 3600 % 24, game / 60 % 60, game % 60, game, grades[game * 7919 % 7],
                      game * 37 % 999, game * 131 % 100000, 1 + game * 13 % 30, game * 17 % 60, 5 * (game * 7 % 20));
        GameResult result;
        ASSERT_TRUE(ParseResultLine(line, result)) << line;
        lines.push_back(result);
        index += std::string(line) + "\n";
    }
    WriteText(folder_ + "/results.txt", index);
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_TRUE(notes.empty());
    std::vector<std::string> summarised, expected;
    for (const GameResult& result : results) summarised.push_back(FormatResultLine(result));
    for (const GameResult& result : SummaryOf(lines)) expected.push_back(FormatResultLine(result));
    EXPECT_EQ(summarised, expected);
    EXPECT_EQ(store.GamesKept(), 3000u);
    EXPECT_EQ(Index(), index);  // read, not made again
}

TEST_F(DataFolderTest, TornAndDamagedLinesAreMadeAgainFromTheirGames) {
    PlayKept(ThreeGames());
    const std::string index = Index();
    const std::vector<std::string> lines = Lines(index);
    // Each text replaces the whole index while the three game files stay untouched, so every case
    // must end with the same bytes as before. The fourth adds a line for a game that has no file,
    // and the last has no readable line at all.
    const std::string damaged[] = {
        index.substr(0, index.size() - 20),                                  // a write cut short
        lines[0] + "\n" + "zirk1 garbage\n" + lines[2] + "\n",               // a damaged line, one missing
        lines[0] + "\n" + lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n",  // a line twice
        lines[0] + "\n" + lines[1] + "\nzirk1 2026-01-01T00:00:00.000Z 20260101-000000-000.keys\n" + lines[2] + "\n",
        std::string("\x00\x01\xff", 3),
    };
    for (const std::string& text : damaged) {
        WriteText(folder_ + "/results.txt", text);
        GameStore store;
        std::string error;
        ASSERT_TRUE(store.Open(error));
        std::vector<GameResult> results;
        std::vector<std::string> notes;
        ASSERT_TRUE(store.Load(results, notes));
        EXPECT_EQ(results.size(), 3u);
        EXPECT_EQ(Index(), index);
    }
}

TEST_F(DataFolderTest, ADamagedGameIsMovedAsideAndNamed) {
    PlayKept({testing::PlayAutoGame(11, 2000, true).Script});
    const std::string index = Index();
    const std::string bad = folder_ + "/games/20200101-000000-000.keys";
    WriteText(bad, "# seed 5\n00 zz 00\n");
    GameStore store;
    std::string error;
    ASSERT_TRUE(store.Open(error));
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    // A start never lists games/: a file put there by hand is met by the rebuild.
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_TRUE(notes.empty());
    ASSERT_TRUE(store.Load(results, notes, true));
    EXPECT_EQ(results.size(), 1u);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("20200101-000000-000.keys"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("damaged"), std::string::npos) << notes[0];
    EXPECT_NE(access(bad.c_str(), F_OK), 0);
    EXPECT_EQ(ReadText(folder_ + "/damaged/20200101-000000-000.keys"), "# seed 5\n00 zz 00\n");
    EXPECT_EQ(Index(), index);
}

TEST_F(DataFolderTest, GamesEndingAtOnceInTwoProcessesKeepEveryLine) {
    const std::vector<std::string> scripts = {testing::PlayAutoGame(11, 300, true).Script,
                                              testing::PlayAutoGame(12, 300, true).Script,
                                              testing::PlayAutoGame(13, 300, true).Script};
    GameStore first;
    std::string error;
    ASSERT_TRUE(first.Open(error));  // the folder, made once
    constexpr int Processes = 4;
    pid_t children[Processes];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0; round < 4; ++round) PlayKept(scripts);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // As they were written, before anything mends them. A keeper that waited longer than
    // its lock wait for another (a loaded machine) keeps its game with a marker in
    // unindexed/ instead of its line: every game is one or the other, and none is lost.
    constexpr size_t Games = Processes * 4 * 3;
    const std::vector<std::string> lines = Lines(Index());
    for (const std::string& line : lines) {
        GameResult result;
        EXPECT_TRUE(ParseResultLine(line, result)) << line;
    }
    std::vector<std::string> names, markers;
    store::ListFolder(folder_ + "/games", names, error);
    store::ListFolder(folder_ + "/unindexed", markers, error);
    EXPECT_EQ(names.size(), Games);
    EXPECT_EQ(lines.size() + markers.size(), Games) << markers.size() << " games wait for their line";
    // And the next start gives each waiting game its line.
    GameStore next;
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(next.Open(error)) << error;
    ASSERT_TRUE(next.Load(results, notes));
    EXPECT_EQ(Lines(Index()).size(), Games);
    markers.clear();
    store::ListFolder(folder_ + "/unindexed", markers, error);
    EXPECT_TRUE(markers.empty());
}

// kill -9 at any moment: every game is whole or absent, and the next start mends the
// index from them. The games are short, so most kills land while one is being kept.
TEST_F(DataFolderTest, AKillAtAnyMomentLeavesEveryKeptGameAndAReadableIndex) {
    const std::vector<std::string> scripts = {testing::PlayAutoGame(11, 200, true).Script};
    GameStore first;
    std::string error;
    ASSERT_TRUE(first.Open(error));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) PlayKept(scripts);
        }
        usleep(static_cast<useconds_t>(20000 + round * 7919 % 30000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // A game killed while played is kept as stopped; nothing else is said.
        GameStore store;
        ASSERT_TRUE(store.Open(error));
        std::vector<GameResult> results;
        std::vector<std::string> notes;
        ASSERT_TRUE(store.Load(results, notes));
        for (const std::string& note : notes) EXPECT_NE(note.find("cut short"), std::string::npos) << note;
        std::vector<std::string> names;
        ASSERT_TRUE(store::ListFolder(folder_ + "/games", names, error));
        size_t games = 0;
        for (const std::string& name : names) {
            ASSERT_TRUE(IsGameFileName(name)) << name;
            ++games;
            GameResult result;
            EXPECT_TRUE(ReplayedResult(ReadText(folder_ + "/games/" + name), name, result, error)) << name << error;
        }
        EXPECT_EQ(store.GamesKept(), games);
        // Each game once: a start killed while it adds a waiting game's line must not add a second.
        std::set<std::string> indexed;
        for (const std::string& line : Lines(Index())) {
            GameResult result;
            EXPECT_TRUE(ParseResultLine(line, result)) << line;
            EXPECT_TRUE(indexed.insert(result.File).second) << "indexed twice: " << line;
            EXPECT_EQ(access((folder_ + "/games/" + result.File).c_str(), F_OK), 0) << "a line without its game: " << line;
        }
        EXPECT_EQ(indexed.size(), games);
        names.clear();
        ASSERT_TRUE(store::ListFolder(folder_ + "/playing", names, error));
        EXPECT_TRUE(names.empty()) << names[0];
    }
}

TEST_F(DataFolderTest, AFolderThatCannotBeUsedNeverStopsTheGame) {
    WriteText(root_ + "/file", "not a folder");
    // A folder below a plain file can be made by no user, root included.
    setenv("ZIRK_DATA_DIR", (root_ + "/file/data").c_str(), 1);
    const std::vector<std::string> problems = PlayKept({testing::PlayAutoGame(11, 2000, true).Script});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("games are not kept: cannot make the folder"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("Not a directory"), std::string::npos) << problems[0];
}

TEST_F(DataFolderTest, AGameThatNeverLeftReadyIsNotKept) {
    EXPECT_TRUE(PlayKept({"# seed 3\nesc\n"}).empty());
    std::vector<std::string> names;
    std::string error;
    store::ListFolder(folder_ + "/games", names, error);
    EXPECT_TRUE(names.empty());
}

// The headless console behind a test's own host, which changes only what it overrides.
class OverHeadless : public ConsoleHost {
public:
    OverHeadless(uint32_t seed, std::vector<ScriptRun> script) : inner_(seed, std::move(script)) {}
    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void WaitForFrame() override { inner_.WaitForFrame(); }
    void SampleKeys() override {
        inner_.SampleKeys();
        Keys[0] = inner_.Keys[0];
        Keys[1] = inner_.Keys[1];
        Controls = inner_.Controls;
    }
    void Present(const ScreenBuffer& screen) override { inner_.Present(screen); }
    void ShowReport(const char16_t* text) override { inner_.ShowReport(text); }

protected:
    HeadlessHost inner_;
};

// The headless console, and the lines a game's end leaves after its report.
class NoteTakingHost final : public OverHeadless {
public:
    using OverHeadless::OverHeadless;
    void KeepNote(const char* line) override { Notes.push_back(line); }
    std::vector<std::string> Notes;
};

TEST_F(DataFolderTest, TheReportNamesTheBestsAGameSet) {
    const std::vector<std::string> scripts = {"# seed 5\n00*3000\n",  // no key pressed: tops out, no best
                                              testing::PlayAutoGame(7, 200000).Script,   // section 1 in 01:00:63
                                              testing::PlayAutoGame(12, 200000).Script,  // 00:59:73, grade 7 again
                                              testing::PlayAutoGame(23, 200000).Script};  // 01:00:10: none
    const char* const expected[] = {nullptr, "New best: grade 7; section 1", "New best: section 1", nullptr};
    for (size_t game = 0; game < std::size(scripts); ++game) {
        GameStore store;
        std::vector<GameResult> results;
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(store.Open(error));
        store.Load(results, notes);
        GameKeeper keeper(store, error, std::move(results), BestPaces{}, nullptr);
        KeyScriptParse parse = ParseKeyScript(scripts[game]);
        ResetGameGlobals();
        NoteTakingHost host(parse.Script.Seed, std::move(parse.Script.Runs));
        RunGameAsProgram(host, keeper);
        if (expected[game] == nullptr) {
            EXPECT_TRUE(host.Notes.empty()) << host.Notes[0];
        } else {
            ASSERT_EQ(host.Notes.size(), 1u) << game;
            EXPECT_EQ(host.Notes[0], expected[game]);
        }
        if (game == 0) continue;
        ASSERT_TRUE(keeper.Bests().HasSection[0]);
        EXPECT_EQ(ClockFrames(keeper.Bests().Section[0]), game == 1 ? 3638u : 3584u) << "the panel's bests follow";
    }
}

// A practice game (its seed line says so) is ranked in a table of its own and sets no
// best of the game itself.
TEST_F(DataFolderTest, APracticeGameKeepsToItsOwnTable) {
    std::string practice = testing::PlayAutoGame(12, 200000).Script;  // section 1 in 00:59:73
    practice.insert(practice.find('\n'), ", practice visible");
    PlayKept({testing::PlayAutoGame(7, 200000).Script});  // section 1 in 01:00:63
    WriteText(folder_ + "/games/20200101-000000-000.keys", practice);

    GameStore store;
    std::vector<GameResult> results;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Open(error));
    ASSERT_TRUE(store.Load(results, notes, true));  // a game put in by hand: the rebuild finds it
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Setting, "practice visible");
    EXPECT_EQ(ClockFrames(BestsOf(results, "").Section[0]), 3638u) << "the game's own best stands";
    EXPECT_EQ(ClockFrames(BestsOf(results, "practice visible").Section[0]), 3584u);
    const std::string scores = ScoresText(results);
    EXPECT_NE(scores.find("Best games, practice visible\n"), std::string::npos) << scores;
    size_t chosen = 0;
    ASSERT_TRUE(ChooseReplay(results, "best", chosen, error));
    EXPECT_EQ(chosen, 1u);
    GameKeeper keeper(store, error, results, BestPaces{}, nullptr);
    EXPECT_EQ(ClockFrames(keeper.Bests().Section[0]), 3638u);
}

// A run of autoplayed games over the null backend with the practice settings chosen for
// the run: the player asks to play again after each report until plays games are over;
// with stepAt, step mode is switched on in that frame of every game and off in the next.
class AutoPlayedRun final : public OverHeadless {
public:
    AutoPlayedRun(uint32_t seed, PracticeSettings practice, int plays, uint32_t stepAt = 0)
        : OverHeadless(seed, {}), player_(seed), plays_(plays), stepAt_(stepAt) {
        inner_.SetPractice(practice);
        inner_.SetFrameHook(hook_);
    }
    void SampleKeys() override {
        OverHeadless::SampleKeys();
        ++frame_;
        if (stepAt_ != 0 && frame_ == stepAt_) Controls.Add(ControlEvent::StepFrames);
        if (stepAt_ != 0 && frame_ == stepAt_ + 1) Controls.Add(ControlEvent::RunFrames);
    }
    PracticeSettings Practice() const override { return inner_.Practice(); }
    bool PlayAgain() override {
        frame_ = 0;
        return --plays_ > 0;
    }

private:
    testing::Autoplayer player_;
    std::function<void(HeadlessHost&, uint32_t)> hook_ = [this](HeadlessHost& h, uint32_t) {
        h.Keys[0] = player_.NextKeys(Players[0]);
    };
    int plays_;
    uint32_t stepAt_;
    uint32_t frame_ = 0;
};

// Play again in a practice game plays the same practice game: the second record names its
// settings, so it replays to the very results line it was kept with. A game with a frame
// in step mode is marked in its record and kept in a table of its own.
TEST_F(DataFolderTest, EveryGameOfARunIsKeptWithItsOwnIdentity) {
    const struct {
        PracticeSettings practice;
        uint32_t stepAt;
        const char* setting;
    } cases[] = {
        {{true, 500}, 0, "practice visible from 500"},
        {{}, 300, "stepped"},
        {{true, 500}, 300, "practice visible from 500 stepped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        std::system(("rm -rf '" + folder_ + "'").c_str());
        {
            GameStore store;
            std::string error;
            ASSERT_TRUE(store.Open(error)) << error;
            GameKeeper keeper(store, error, {}, BestPaces{}, nullptr);
            ResetGameGlobals();
            AutoPlayedRun run(7, c.practice, 2, c.stepAt);
            ASSERT_EQ(RunGameAsProgram(run, keeper), 0);
            EXPECT_TRUE(keeper.Problems().empty()) << keeper.Problems()[0];
        }
        GameStore store;
        std::vector<GameResult> results;
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(store.Open(error));
        ASSERT_TRUE(store.Load(results, notes));
        ASSERT_EQ(results.size(), 2u);
        for (const GameResult& kept : results) {
            EXPECT_EQ(kept.Setting, c.setting);
            const std::string script = ReadText(store.GamePath(kept.File));
            EXPECT_EQ(script.substr(0, script.find('\n')), "# seed 7, " + std::string(c.setting));
            GameResult replayed;
            ASSERT_TRUE(ReplayedResult(script, kept.File, replayed, error)) << error;
            GameResult line = kept;
            line.HasFileCheck = false;  // the line's own check of the file, no value of the game
            EXPECT_EQ(FormatResultLine(replayed), FormatResultLine(line));
        }
        const std::string scores = ScoresText(results);
        EXPECT_NE(scores.find("Best games, " + std::string(c.setting) + "\n"), std::string::npos) << scores;
        EXPECT_EQ(scores.find("Best games\n"), std::string::npos) << "none ranks as the real game: " << scores;
    }
}

// Records that wrote a setting's words in another order are the one setting: one table.
TEST_F(DataFolderTest, OneSettingInAnyWordOrderRanksInOneTable) {
    GameStore store;
    std::vector<GameResult> results;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Open(error));
    const std::string frames = testing::PlayAutoGame(1, 3000).Script.substr(std::string("# seed 1\n").size());
    WriteText(store.GamePath("20200101-000000-000.keys"), "# seed 1, practice from 500 visible\n" + frames);
    WriteText(store.GamePath("20200101-000000-001.keys"), "# seed 1, practice visible from 500\n" + frames);
    ASSERT_TRUE(store.Load(results, notes));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Setting, "practice visible from 500");
    EXPECT_EQ(results[1].Setting, results[0].Setting);
    EXPECT_EQ(RankedGames(results, "practice visible from 500", 10).size(), 2u);
    const std::string scores = ScoresText(results);
    EXPECT_EQ(scores.find("Best games, "), scores.rfind("Best games, ")) << scores;
}

// Bests kept before play again named its practice settings: a record that says "# seed 7"
// with the line of the practice game it was. The rebuild finds the game that does not
// play to its line, finds the setting that does, and writes it into the record; a line no
// setting plays to is said so and made again from the record. So both where the rebuild
// plays the games itself and where it plays many in the open, a process per processor.
TEST_F(DataFolderTest, TheRebuildMendsARecordThatLostItsPracticeWords) {
    for (const size_t copies : {size_t{0}, GameStore::RebuildFrom}) {
        SCOPED_TRACE(copies);
        std::system(("rm -rf '" + folder_ + "'").c_str());
        {
            GameStore store;
            std::string error;
            ASSERT_TRUE(store.Open(error)) << error;
            GameKeeper keeper(store, error, {}, BestPaces{}, nullptr);
            ResetGameGlobals();
            AutoPlayedRun run(7, PracticeSettings{false, 500}, 2);
            ASSERT_EQ(RunGameAsProgram(run, keeper), 0);
        }
        GameStore store;
        std::vector<GameResult> results;
        std::string error;
        std::vector<std::string> notes;
        ASSERT_TRUE(store.Open(error));
        ASSERT_TRUE(store.Load(results, notes));
        ASSERT_EQ(results.size(), 2u);
        // The damage as the old play again left it, in an index of its time (no file
        // checks): the line ranked as the real game, the record without its words; the
        // second game's line is one no setting plays to.
        std::vector<GameResult> damaged = results;
        damaged[1].Score = 1;
        for (GameResult& line : damaged) {
            line.HasFileCheck = false;
            line.Setting.clear();
            const std::string path = store.GamePath(line.File);
            const std::string script = ReadText(path);
            WriteText(path, "# seed 7" + script.substr(script.find('\n')));
        }
        std::vector<std::string> mendable = {results[0].File};
        for (size_t copy = 0; copy < copies; ++copy) {
            GameResult line = damaged[0];
            line.File = "20200101-000000-" + std::string(copy < 10 ? "00" : "0") + std::to_string(copy) + ".keys";
            std::filesystem::copy_file(store.GamePath(damaged[0].File), store.GamePath(line.File));
            damaged.push_back(line);
            mendable.push_back(line.File);
        }
        std::string index;
        for (const GameResult& line : damaged) index += FormatResultLine(line) + "\n";
        WriteText(folder_ + "/results.txt", index);

        std::vector<GameResult> summary;
        notes.clear();
        ASSERT_TRUE(store.Load(summary, notes, true));
        const std::vector<std::string> lines = Lines(Index());
        ASSERT_EQ(lines.size(), 2 + copies);
        for (const std::string& text : lines) {
            GameResult game;
            ASSERT_TRUE(ParseResultLine(text, game)) << text;
            const bool mended = game.File != results[1].File;
            GameResult played = results[0];
            played.File = game.File;
            played.When = game.When;
            EXPECT_EQ(SamePlay(game, played), mended) << game.File;
            EXPECT_EQ(game.Setting, mended ? "practice from 500" : "") << game.File;
            const std::string seedLine = ReadText(store.GamePath(game.File)).substr(0, 28);
            EXPECT_EQ(seedLine.starts_with("# seed 7, practice from 500\n"), mended) << seedLine;
        }
        EXPECT_EQ(ReadText(store.GamePath(results[1].File)).substr(0, 9), "# seed 7\n");
        for (const std::string& file : mendable) {
            EXPECT_NE(std::find(notes.begin(), notes.end(),
                                "the game file " + file +
                                    " was played as \"practice from 500\", not as its record said: mended (a visible "
                                    "stack plays to the same line: the record cannot tell)"),
                      notes.end())
                << file;
        }
        EXPECT_NE(std::find(notes.begin(), notes.end(),
                            "the game file " + results[1].File +
                                " does not play to its results line under any setting: its line is made again from the "
                                "record"),
                  notes.end());
    }
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::string error;
    store::ListFolder(folder, names, error);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsThere(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Another zirk's start leaves a game being played alone, whatever its process id means
// here; a file taken from under the game is written again from what the game holds.
TEST_F(DataFolderTest, ALiveGamesFileIsLeftToItAndWrittenAgainWhenRemoved) {
    GameStore playing;
    std::string error;
    ASSERT_TRUE(playing.Open(error)) << error;
    store::StreamFile file;
    ASSERT_TRUE(playing.StartGameFile(file, error)) << error;
    EXPECT_NE(file.Path().find("/playing/.game-"), std::string::npos) << file.Path();
    const std::string script = testing::PlayAutoGame(11, 2000, true).Script;
    ASSERT_TRUE(file.Write(script.data(), script.size()));

    GameStore other;
    ASSERT_TRUE(other.Open(error));
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(other.Load(results, notes));
    EXPECT_TRUE(notes.empty()) << notes[0];
    EXPECT_TRUE(IsThere(file.Path()));

    unlink(file.Path().c_str());
    GameResult result;
    ASSERT_TRUE(ReplayedResult(script, "", result, error)) << error;
    ASSERT_TRUE(playing.KeepGame(file, result, error)) << error;
    EXPECT_EQ(ReadText(folder_ + "/games/" + result.File), script);
    EXPECT_TRUE(NamesIn(folder_ + "/playing").empty());
    char check[64];
    std::snprintf(check, sizeof check, " size=%zu hash=%016llx\n", script.size(),
                  static_cast<unsigned long long>(store::HashBytes(store::FileHashStart, script.data(), script.size())));
    EXPECT_NE(Index().find(result.File), std::string::npos);
    EXPECT_TRUE(Index().ends_with(check)) << Index();
}

// A file nobody holds is a game cut short (a kill, a crash): kept as a game that ended
// stopped when it plays, moved aside when it does not, never thrown away. Its process id,
// even one alive (1), says nothing.
TEST_F(DataFolderTest, AGameCutShortIsKeptAsStoppedOrMovedAside) {
    std::string game;
    {
        const std::vector<std::string> lines = Lines(testing::PlayAutoGame(7, 200000).Script);
        for (size_t i = 0; i < 30; ++i) game += lines[i] + "\n";
    }
    const struct {
        const char* folder;  // games/ is where an older zirk kept its games being played
        const char* name;
        std::string text;
        const char* kept;  // the text kept in games/, or null
        bool aside;
    } cases[] = {
        {"playing", ".game-1-1.tmp", game, game.c_str(), false},
        {"games", ".game-1-1.tmp", game, game.c_str(), false},
        {"playing", ".game-77777-9f2c0d11-2.tmp", game + "00 0", game.c_str(), false},  // a torn last write
        {"playing", ".game-5-5.tmp", "garbage\n", nullptr, true},
        {"playing", ".game-6-6.tmp", "", nullptr, false},  // killed before its first line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.name);
        std::system(("rm -rf '" + folder_ + "'").c_str());
        GameStore store;
        std::string error;
        ASSERT_TRUE(store.Open(error));
        WriteText(folder_ + "/" + c.folder + "/" + c.name, c.text);
        std::vector<GameResult> results;
        std::vector<std::string> notes;
        ASSERT_TRUE(store.Load(results, notes));
        EXPECT_FALSE(IsThere(folder_ + "/" + c.folder + "/" + c.name));
        const std::vector<std::string> games = NamesIn(folder_ + "/games");
        EXPECT_EQ(games.size(), c.kept != nullptr ? 1u : 0u);
        EXPECT_EQ(NamesIn(folder_ + "/damaged").size(), c.aside ? 1u : 0u);
        EXPECT_EQ(notes.size(), c.kept != nullptr || c.aside ? 1u : 0u);
        if (c.kept == nullptr) continue;
        EXPECT_EQ(ReadText(folder_ + "/games/" + games[0]), c.kept);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].End, GameEnding::Stopped);
        EXPECT_NE(Index().find(games[0] + " seed=7 "), std::string::npos) << Index();
        EXPECT_NE(notes[0].find("cut short"), std::string::npos) << notes[0];
    }
}

// A keep killed after its marker and before its rename: the game is still in playing/, and
// kept from there under the very name its marker has (the same millisecond), once.
TEST_F(DataFolderTest, AKeepKilledBeforeItsRenameIsIndexedOnce) {
    ASSERT_TRUE(PlayKept({testing::PlayAutoGame(5, 300, true).Script}).empty());  // an index and its summary
    const std::string playing = folder_ + "/playing/.game-1-1.tmp";
    WriteText(playing, testing::PlayAutoGame(7, 300, true).Script);
    const std::string name = store::ModifiedStem(playing) + ".keys";
    WriteText(folder_ + "/unindexed/" + name, "");  // killed before its offset was written
    GameStore store;
    std::string error;
    ASSERT_TRUE(store.Open(error));
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Load(results, notes));
    const std::vector<std::string> games = NamesIn(folder_ + "/games");
    EXPECT_EQ(games.size(), 2u);
    EXPECT_NE(std::find(games.begin(), games.end(), name), games.end());
    EXPECT_EQ(Lines(Index()).size(), 2u) << Index();
    EXPECT_TRUE(NamesIn(folder_ + "/unindexed").empty());
    EXPECT_EQ(store.GamesKept(), 2u);
}

// In a folder another user can write, a link put in place of a file would write wherever
// it points; a folder of another user is not used at all, and an own folder is made private.
TEST_F(DataFolderTest, TheDataFolderIsTheUsersOwnAndItsLinksAreNotFollowed) {
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    WriteText(root_ + "/target", "original\n");
    ASSERT_EQ(symlink((root_ + "/target").c_str(), (folder_ + "/results.txt").c_str()), 0);
    ASSERT_EQ(symlink((root_ + "/made").c_str(), (folder_ + "/.lock").c_str()), 0);
    EXPECT_TRUE(PlayKept({testing::PlayAutoGame(11, 2000, true).Script}).empty());
    PlayKept({testing::PlayAutoGame(12, 2000, true).Script});
    struct stat status;
    ASSERT_EQ(stat(folder_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadText(root_ + "/target"), "original\n");
    EXPECT_FALSE(IsThere(root_ + "/made"));
    EXPECT_EQ(Lines(Index()).size(), 2u) << "the links were replaced by the files themselves";

    // A folder inside it put there as a link: refused, not followed.
    ASSERT_EQ(mkdir((root_ + "/elsewhere").c_str(), 0700), 0);
    std::system(("mv '" + folder_ + "/playing' '" + root_ + "/playing-aside'").c_str());
    ASSERT_EQ(symlink((root_ + "/elsewhere").c_str(), (folder_ + "/playing").c_str()), 0);
    std::vector<std::string> problems = PlayKept({testing::PlayAutoGame(11, 2000, true).Script});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("is a symbolic link"), std::string::npos) << problems[0];
    EXPECT_TRUE(NamesIn(root_ + "/elsewhere").empty());
    unlink((folder_ + "/playing").c_str());

    setenv("ZIRK_DATA_DIR", "relative/zirk", 1);
    problems = PlayKept({testing::PlayAutoGame(11, 2000, true).Script});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("ZIRK_DATA_DIR must be an absolute path"), std::string::npos) << problems[0];

    // Root can give the folder away; anyone else meets one of root's.
    const std::string foreign = geteuid() == 0 ? folder_ : "/";
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder_.c_str(), 65534, 65534), 0);
    }
    setenv("ZIRK_DATA_DIR", foreign.c_str(), 1);
    problems = PlayKept({testing::PlayAutoGame(11, 2000, true).Script});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("belongs to another user"), std::string::npos) << problems[0];
    EXPECT_EQ(NamesIn(folder_ + "/games").size(), 2u);
}

// A game file changed after it was kept is not watched as another game under the old
// line: found when it is chosen, and by the rebuild, moved aside and its line dropped.
TEST_F(DataFolderTest, AGameFileThatNoLongerMatchesItsLineIsFoundWhenUsed) {
    PlayKept(ThreeGames());
    const std::vector<std::string> games = NamesIn(folder_ + "/games");
    ASSERT_EQ(games.size(), 3u);
    std::string path, error;
    ASSERT_TRUE(ResolveReplayChoice("best", path, error)) << error;
    const std::string best = path.substr(path.rfind('/') + 1);
    WriteText(path, "garbage\n");
    EXPECT_FALSE(ResolveReplayChoice("best", path, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(ReadText(folder_ + "/damaged/" + best), "garbage\n");
    EXPECT_EQ(Lines(Index()).size(), 2u);
    EXPECT_EQ(Index().find(best), std::string::npos);

    // Gone altogether: said so, and its line dropped too.
    ASSERT_TRUE(ResolveReplayChoice("last", path, error)) << error;
    const std::string last = path.substr(path.rfind('/') + 1);
    unlink(path.c_str());
    EXPECT_FALSE(ResolveReplayChoice("last", path, error));
    EXPECT_NE(error.find(last + " is missing"), std::string::npos) << error;
    EXPECT_EQ(Lines(Index()).size(), 1u);
    PlayKept({testing::PlayAutoGame(12, 2000, true).Script});

    // Cut at a line break, it still plays, as a shorter game.
    std::string other = NamesIn(folder_ + "/games")[0];
    const std::string whole = ReadText(folder_ + "/games/" + other);
    WriteText(folder_ + "/games/" + other, whole.substr(0, whole.find('\n', whole.size() / 2) + 1));
    GameStore store;
    ASSERT_TRUE(store.Open(error));
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Load(results, notes, true));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find(other + " is damaged (it no longer matches its results line)"), std::string::npos)
        << notes[0];
    EXPECT_EQ(Lines(Index()).size(), 1u);
    EXPECT_EQ(store.GamesKept(), 1u);
}

int WaitingLines = 0;

// Another zirk holding the lock is waited for a while, with one word, and then the game
// goes on: its file is kept, and its line added by the next start.
TEST_F(DataFolderTest, AHeldLockIsWaitedForAWhileAndTheGameKeptWithoutItsLine) {
    PlayKept({testing::PlayAutoGame(11, 2000, true).Script});
    std::string error;
    auto holder = std::make_unique<store::FolderLock>();
    ASSERT_TRUE(holder->Take(folder_ + "/.lock", 0, error)) << error;

    GameStore store;
    ASSERT_TRUE(store.Open(error));
    store.StartWait = 300;
    store.KeepWait = 100;
    WaitingLines = 0;
    store.Waiting = [](const GameStore&) { ++WaitingLines; };
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_EQ(WaitingLines, 1);
    EXPECT_EQ(results.size(), 1u);
    GameKeeper keeper(store, error, std::move(results), BestPaces{}, nullptr);
    KeyScriptParse parse = ParseKeyScript(testing::PlayAutoGame(12, 2000, true).Script);
    ResetGameGlobals();
    HeadlessHost host(parse.Script.Seed, std::move(parse.Script.Runs));
    EXPECT_EQ(RunGameAsProgram(host, keeper), 0);
    ASSERT_EQ(keeper.Problems().size(), 1u);
    EXPECT_NE(keeper.Problems()[0].find("but not its results line"), std::string::npos) << keeper.Problems()[0];
    EXPECT_EQ(NamesIn(folder_ + "/games").size(), 2u);
    EXPECT_EQ(Lines(Index()).size(), 1u);

    holder.reset();
    GameStore next;
    ASSERT_TRUE(next.Open(error));
    ASSERT_TRUE(next.Load(results, notes));
    EXPECT_EQ(next.GamesKept(), 2u);
    EXPECT_EQ(Lines(Index()).size(), 2u);
    EXPECT_TRUE(NamesIn(folder_ + "/unindexed").empty());
}

// Enough games for the index to be made again by a process per processor.
std::vector<std::string> ManyGames() {
    std::vector<std::string> scripts;
    for (uint32_t seed = 1; seed <= GameStore::RebuildFrom + 4; ++seed) {
        scripts.push_back(testing::PlayAutoGame(seed, 400, seed % 2 == 0).Script);
    }
    return scripts;
}

// The rebuild's processes outlive the Load that started them: wait for their end.
bool RebuildEnds(const std::string& folder) {
    for (int tenth = 0; tenth < 1200; ++tenth) {
        if (!IsThere(folder + "/rebuild/todo.txt") && NamesIn(folder + "/unindexed").empty()) return true;
        usleep(100000);
    }
    return false;
}

// A missing index of many games is made again while the player may play at once: the
// game played meanwhile names no best and gets its line when the index is whole, which
// is the one removed plus that game's.
TEST_F(DataFolderTest, AnIndexOfManyGamesIsMadeAgainInTheOpenWhileTheGamePlays) {
    PlayKept(ManyGames());
    const std::vector<std::string> before = Lines(Index());
    ASSERT_EQ(before.size(), GameStore::RebuildFrom + 4);
    unlink((folder_ + "/results.txt").c_str());
    unlink((folder_ + "/summary.txt").c_str());

    GameStore store;
    std::string error;
    ASSERT_TRUE(store.Open(error));
    store.RebuildWait = [](size_t, size_t) { return false; };  // play now
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_TRUE(store.Rebuilding());
    EXPECT_TRUE(results.empty());
    GameKeeper keeper(store, error, std::move(results), BestPaces{}, nullptr);
    KeyScriptParse parse = ParseKeyScript(testing::PlayAutoGame(7, 200000).Script);
    ResetGameGlobals();
    NoteTakingHost host(parse.Script.Seed, std::move(parse.Script.Runs));
    RunGameAsProgram(host, keeper);
    EXPECT_TRUE(host.Notes.empty()) << host.Notes[0];
    EXPECT_TRUE(keeper.Problems().empty()) << keeper.Problems()[0];
    EXPECT_FALSE(keeper.Bests().HasGrade);

    ASSERT_TRUE(RebuildEnds(folder_));
    std::vector<std::string> after = Lines(Index());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_NE(after.back().find(" seed=7 "), std::string::npos) << after.back();
    after.pop_back();
    EXPECT_EQ(after, before);
    GameStore next;
    ASSERT_TRUE(next.Open(error));
    ASSERT_TRUE(next.Load(results, notes));
    EXPECT_EQ(next.GamesKept(), before.size() + 1);
    EXPECT_FALSE(next.Rebuilding());
}

// A rebuild killed half-way leaves its list and the lines made so far: the next start
// plays only the games without one (the line kept here was changed, to show it is not
// made again), and by default waits, counting.
TEST_F(DataFolderTest, ARebuildKilledHalfWayGoesOnFromWhereItStopped) {
    PlayKept(ManyGames());
    std::vector<std::string> lines = Lines(Index());
    unlink((folder_ + "/results.txt").c_str());
    ASSERT_EQ(mkdir((folder_ + "/rebuild").c_str(), 0700), 0);
    std::string todo, done;
    for (size_t i = 0; i < lines.size(); ++i) {
        GameResult result;
        ASSERT_TRUE(ParseResultLine(lines[i], result));
        todo += result.File + "\n";
        if (i % 2 == 1) continue;
        if (i == 0) {
            result.Score += 1;
            lines[0] = FormatResultLine(result);
        }
        done += lines[i] + "\n";
    }
    WriteText(folder_ + "/rebuild/kept.txt", "");
    WriteText(folder_ + "/rebuild/done-1.txt", done);
    WriteText(folder_ + "/rebuild/todo.txt", todo);

    static size_t Total = 0;
    GameStore store;
    std::string error;
    ASSERT_TRUE(store.Open(error));
    store.RebuildWait = [](size_t played, size_t total) {
        Total = total;
        return played <= total;
    };
    std::vector<GameResult> results;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_FALSE(store.Rebuilding());
    EXPECT_EQ(Total, lines.size());
    EXPECT_EQ(Lines(Index()), lines);
    EXPECT_EQ(store.GamesKept(), lines.size());
    EXPECT_FALSE(IsThere(folder_ + "/rebuild/todo.txt"));
}

// The first game takes the path as given; later ones get their number before the last extension. A
// dot in a folder name or at the start of the file name begins no extension.
TEST(RecordPaths, EachGameOfARecordingHasItsOwnFile) {
    const char* const cases[][3] = {
        {"game.keys", "game.keys", "game-2.keys"},
        {"dir.d/game", "dir.d/game", "dir.d/game-2"},
        {".hidden", ".hidden", ".hidden-2"},
        {"a/b.c.keys", "a/b.c.keys", "a/b.c-2.keys"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameKeeper::RecordPathOf(c[0], 1), c[1]);
        EXPECT_EQ(GameKeeper::RecordPathOf(c[0], 2), c[2]);
    }
}


// Two recorded games in a row: the first becomes the best game and its pace is kept; the
// second is set against it at every level it reaches that the first reached too, and the
// panel's split of the section under way says by how much, green ahead and red behind.
TEST_F(DataFolderTest, TheSecondGameRacesTheFirstAtEveryLevel) {
    const std::string first = testing::PlayAutoGame(7, 200000).Script;
    const std::string second = testing::PlayAutoGame(12, 200000).Script;
    PlayKept({first});
    LevelClocks firstPace;
    ASSERT_TRUE(PaceOfRecord(first, firstPace));
    const std::vector<std::string> paceLines = Lines(ReadText(folder_ + "/pace.txt"));
    ASSERT_EQ(paceLines.size(), 1u);
    std::string file;
    LevelClocks kept;
    ASSERT_TRUE(ParsePaceLine(paceLines[0], file, kept));
    EXPECT_TRUE(SamePace(kept, firstPace)) << "the best game's clock at each level, as its record plays";

    // A folder without the file (older than it) has it made again at the start.
    unlink((folder_ + "/pace.txt").c_str());
    GameStore store;
    std::vector<GameResult> results;
    BestPaces paces;
    std::string error;
    std::vector<std::string> notes;
    OpenStoreForGames(store, results, paces, error, notes);
    EXPECT_EQ(Lines(ReadText(folder_ + "/pace.txt")), paceLines);
    ASSERT_TRUE(SamePace(paces.Of(results, ""), firstPace));

    GameKeeper keeper(store, error, std::move(results), std::move(paces), nullptr);
    KeyScriptParse parse = ParseKeyScript(second);
    ASSERT_TRUE(parse.Ok);
    LevelClocks own;
    auto panel = std::make_unique<SidePanel>();
    std::set<uint16_t> levelsRaced;
    uint16_t lastLevel = 0;
    auto everyFrame = [&](HeadlessHost&, uint32_t) {
        own.Observe(Players[0]);
        ComposeSidePanel(Players[0], *panel);
        ComposeBests(Players[0], keeper.Bests(), own, keeper.BestPace(), *panel);
        const uint16_t level = Players[0].Level;
        lastLevel = level;
        uint32_t mine = 0, theirs = 0;
        if (Players[0].Phase == GamePhase::Ready || !firstPace.At(level, theirs) || !own.At(level, mine)) return;
        const int32_t expected = static_cast<int32_t>(mine) - static_cast<int32_t>(theirs);
        const int row = BestsRow::SplitLabel + 1 + (Players[0].Section < SectionCount ? Players[0].Section : 9);
        char16_t text[SplitTextCapacity];
        FormatSplit(expected, text);
        std::u16string shown;
        for (int column = 6; column < 6 + static_cast<int>(std::char_traits<char16_t>::length(text)); ++column) {
            shown += panel->Cells[row * PanelColumns + column].Char;
        }
        EXPECT_EQ(shown, std::u16string(text)) << "level " << level;
        EXPECT_EQ(panel->Cells[row * PanelColumns + 6].Attributes,
                  expected < 0 ? SplitColour::Ahead : SplitColour::Behind) << "level " << level;
        levelsRaced.insert(level);
    };
    ResetGameGlobals();
    HeadlessHost host(parse.Script.Seed, std::move(parse.Script.Runs));
    host.SetFrameHook(everyFrame);
    EXPECT_EQ(RunGameAsProgram(host, keeper), 0);
    const uint16_t both = std::min(lastLevel, firstPace.Last);
    EXPECT_GT(both, 100);
    for (uint16_t level = 1; level <= both; ++level) {
        uint32_t at = 0;
        // A level the game leapt over was never stood at (the level after it came in the
        // same frame); every other one was raced.
        if (own.At(level, at) && (level == own.Last || own.Frames[level + 1 - own.First] != at)) {
            EXPECT_EQ(levelsRaced.count(level), 1u) << "level " << level;
        }
    }
}

// zirk --stats over the kept games (more than the summary a start reads holds): their
// number, the time they took, and a block of the chart for each game's grade and level,
// oldest first.
TEST_F(DataFolderTest, TheStatsShowEveryKeptGame) {
    std::vector<std::string> scripts;
    for (uint32_t seed = 1; seed <= 16; ++seed) scripts.push_back(testing::PlayAutoGame(seed * 11, 200000).Script);
    PlayKept(scripts);
    GameStore store;
    std::vector<GameResult> results;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(store.Open(error));
    ASSERT_TRUE(store.Load(results, notes));
    EXPECT_LT(results.size(), 16u) << "the summary holds fewer";
    ASSERT_TRUE(AllKeptResults(store, results, error)) << error;
    ASSERT_EQ(results.size(), 16u);
    uint64_t frames = 0;
    std::vector<uint32_t> levels;
    for (const GameResult& game : results) {
        frames += game.Frames;
        levels.push_back(game.Level);
    }
    const std::string text = StatsText(results);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 8u) << text;
    char played[32];
    std::snprintf(played, sizeof played, "%llu:%02llu:%02llu", static_cast<unsigned long long>(frames / 60 / 3600),
                  static_cast<unsigned long long>(frames / 60 / 60 % 60), static_cast<unsigned long long>(frames / 60 % 60));
    EXPECT_EQ(lines[0], std::string("Games kept: 16, played ") + played + " (hours:minutes:seconds)");
    EXPECT_EQ(lines[2], "The last 16 games, oldest first");
    const auto low = *std::min_element(levels.begin(), levels.end());
    const auto high = *std::max_element(levels.begin(), levels.end());
    EXPECT_EQ(lines[4], "  level  " + BlockChart(levels) + "  " + std::to_string(low) + " to " + std::to_string(high));
    EXPECT_EQ(lines[4].size(), 9 + 16 * 3 + 2 + std::to_string(low).size() + 4 + std::to_string(high).size());
    EXPECT_EQ(lines[7].substr(0, 10), "  the game");
    EXPECT_NE(lines[7].find(" 16  "), std::string::npos) << lines[7];
}

}  // namespace
}  // namespace zirk
