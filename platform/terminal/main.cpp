// The game in a POSIX terminal.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <poll.h>
#include <unistd.h>

#include "host/key_bindings_file.h"
#include "host/key_record.h"
#include "host/program_run.h"
#include "platform/board/board_commands.h"
#include "platform/game_command_line.h"
#include "script/script_file.h"
#include "platform/store/game_keeper.h"
#include "platform/store/kept_games.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_options.h"
#include "platform/terminal/terminal_signals.h"
#include "results/best_results.h"
#include "viewer/replay_viewer.h"
#include "viewer/watch_replay.h"

namespace {

// A fatal signal completes the current game's --record file with what is not yet written.
void PointSignalsAtRecord(const zirk::KeyRecord* record, int descriptor) {
    zirk::TerminalRecord.Record = record;
    zirk::TerminalRecord.RecordFile = descriptor;
}

// While the index is made again before the game: the count, and Enter plays at once.
bool PlayNowOrWait(size_t played, size_t total) {
    std::fprintf(stderr, "\rzirk: making the results index again: %zu of %zu games played (Enter: play now)%s", played,
                 total, played == total ? "\n" : "");
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (played == total || poll(&input, 1, 0) != 1) return true;
    char line[256];
    if (read(STDIN_FILENO, line, sizeof line) <= 0) return true;
    std::fputs("\nzirk: the index goes on being made; no bests until it is whole\n", stderr);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zirk;
    const board::BoardCommandLine boardOptions = board::TakeBoardOptions(argc, argv);
    if (boardOptions.ExitStatus >= 0) return boardOptions.ExitStatus;
    const GameCommandLine<char> commandLine = ParseGameCommandLine(argc, argv, true, board::BoardHelp);
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;
    if (commandLine.ShowScores || commandLine.RebuildResults) return PrintScores(commandLine.RebuildResults);

    TerminalOptions options;
    options.ShowPanel = commandLine.ShowPanel;
    std::string error;
    // zirk.conf before the terminal is touched: a bad line is one line on standard error.
    std::string keysPath = PosixKeyBindingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::string boardAddress;
    if (!keysPath.empty()) {
        const KeyBindingsLoad keys = LoadKeyBindingsFile(keysPath);
        if (!keys.Ok) return RefuseInput(keys.Error);
        if (!keys.Found) keysPath.clear();
        options.Keys = keys.Bindings;
        boardAddress = keys.BoardAddress;
    }
    if (boardOptions.Command()) return board::RunBoardCommand(boardOptions, boardAddress);
    board::RankedGame ranked;
    if (boardOptions.PlaysRanked()) {
        if (commandLine.ShowKeys || commandLine.ReplayPath != nullptr) {
            return RefuseInput("--ranked and --daily play a game: not with --keys or --replay");
        }
        if (boardOptions.Daily && commandLine.Practice.Any()) {
            return RefuseInput("--daily plays the real game: not with --practice");
        }
        int status = 0;
        if (!board::TakeTicketForGame(boardOptions, boardAddress, ranked, status)) return status;
        options.FixedSeed = ranked.GameTicket.Seed;
        options.StepMode = false;
        options.PlayAgain = false;
    }
    if (commandLine.ShowKeys) {
        std::fputs(DescribeKeyBindings(options.Keys, keysPath).c_str(), stdout);
        return 0;
    }
    if (commandLine.ReplayPath != nullptr) {
        std::string path = commandLine.ReplayPath;
        if (IsReplayChoice(path) && !ResolveReplayChoice(commandLine.ReplayPath, path, error)) {
            return RefuseInput(error);
        }
        KeyScript script;
        if (!ReadScriptFile(path, script, error)) return RefuseInput(error);
        options.Replay = ReplayOf(std::move(script));
        options.PlayAgain = false;
    }
    options.Practice = commandLine.Practice;
    if (!TerminalHost::StandardStreamsAreTerminals()) {
        std::fputs("zirk: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    if (commandLine.RecordPath != nullptr) {
        // A file that cannot be written is refused before the terminal is taken.
        store::StreamFile check;
        if (!check.Open(commandLine.RecordPath, false, error)) {
            return RefuseInput("cannot write record " + QuotedForMessage(commandLine.RecordPath) + ": " + error);
        }
    }

    int status = 0;
    GameStore store;
    store.RebuildWait = &PlayNowOrWait;
    std::vector<GameResult> results;
    std::string storeError;
    std::vector<std::string> notes;
    OpenStoreForGames(store, results, storeError, notes);
    if (options.Replay.Active) {
        // A replay is not kept again; its splits are against the player's bests.
        const PersonalBests bests = BestsOf(results, SettingOfPractice(options.Replay.Practice));
        options.Bests = &bests;
        // Made before the terminal is touched: the viewer's snapshots are its one allocation.
        ReplayViewer viewer(options.Replay.Seed, std::move(options.Replay.Script), ReplayViewer::DefaultSnapshotCapacity,
                            options.Replay.Practice);
        TerminalHost host(std::move(options));
        status = WatchReplayAsProgram(host, host, viewer);
        for (const std::string& note : notes) std::fprintf(stderr, "zirk: %s\n", note.c_str());
    } else {
        GameKeeper keeper(store, storeError, std::move(results), commandLine.RecordPath);
        keeper.RecordFileChanged = &PointSignalsAtRecord;
        options.Bests = &keeper.Bests();
        options.Recording = &keeper;
        TerminalHost host(std::move(options));
        if (boardOptions.PlaysRanked()) {
            board::RankedWatcher watcher(keeper, store.Folder(), std::move(ranked));
            status = RunGameAsProgram(host, watcher);
        } else {
            status = RunGameAsProgram(host, keeper);
        }
        PointSignalsAtRecord(nullptr, -1);
        for (const std::string& note : notes) std::fprintf(stderr, "zirk: %s\n", note.c_str());
        for (const std::string& problem : keeper.Problems()) std::fprintf(stderr, "zirk: %s\n", problem.c_str());
        if (!keeper.RecordsWhole()) status = 1;
    }
    DieOfStopSignal();
    return status;
}
