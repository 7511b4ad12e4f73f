// The game in a POSIX terminal.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "host/key_bindings_file.h"
#include "host/key_record.h"
#include "host/program_run.h"
#include "platform/board/board_commands.h"
#include "platform/game_command_line.h"
#include "platform/game_program.h"
#include "script/script_file.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_options.h"
#include "platform/terminal/terminal_signals.h"

namespace {

// A fatal signal completes the current game's --record file with what is not yet written.
void PointSignalsAtRecord(const zirk::KeyRecord* record, int descriptor) {
    // A null record with descriptor -1 stands for no game in progress; main sets that pair once
    // playing is over.
    zirk::TerminalRecord.Record = record;
    zirk::TerminalRecord.RecordFile = descriptor;
}

// While the index is made again before the game: the count, and Enter plays at once.
bool PlayNowOrWait(size_t played, size_t total) {
    // The carriage return rewrites the same line at each count; only the last count ends it, so
    // that later output starts on a fresh one.
    std::fprintf(stderr, "\rzirk: making the results index again: %zu of %zu games played (Enter: play now)%s", played,
                 total, played == total ? "\n" : "");
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    // True lets the index go on being made. The zero timeout makes poll a mere look at the input,
    // so asking after each game costs no waiting, and at the last count there is nothing left to
    // interrupt.
    if (played == total || poll(&input, 1, 0) != 1) return true;
    char line[256];
    // A terminal in its usual line mode hands over input only at Enter, so this takes the whole
    // typed line and keeps it from reaching the game as key presses. End of input or a read error
    // does not count as Enter.
    if (read(STDIN_FILENO, line, sizeof line) <= 0) return true;
    std::fputs("\nzirk: the index goes on being made; no bests until it is whole\n", stderr);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zirk;
    const board::BoardCommandLine boardOptions = board::TakeBoardOptions(argc, argv);
    // A status of 0 or more means the program is finished; a negative one means go on.
    if (boardOptions.ExitStatus >= 0) return boardOptions.ExitStatus;
    const GameCommandLine<char> commandLine = ParseGameCommandLine(argc, argv, true, board::BoardHelp);
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;
    if (commandLine.ShowScores || commandLine.RebuildResults) return PrintScores(commandLine.RebuildResults);
    if (commandLine.ShowStats) return PrintStats();

    TerminalOptions options;
    options.ShowPanel = commandLine.ShowPanel;
    options.InsistOnPanel = commandLine.WidePanel;
    // zirk.conf before the terminal is touched: a bad line is one line on standard error.
    ProgramKeys keys;
    const std::string keysPath = PosixKeyBindingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // With no path to look at, the keys, colours and board address keep the defaults of
    // ProgramKeys.
    if (!keysPath.empty()) {
        const KeyBindingsLoad load = LoadKeyBindingsFile(keysPath);
        if (const int status = TakeKeyFile(load, keysPath, keys); status != ProgramGoesOn) return status;
    }
    options.Keys = keys.Keys;
    options.Colours = keys.Colours;
    // Board commands wait until here because the board's address comes from the key file.
    if (boardOptions.Command()) return board::RunBoardCommand(boardOptions, keys.BoardAddress);
    board::RankedGame ranked;
    if (boardOptions.PlaysRanked()) {
        // Options that do not go together are refused before a ticket is taken, so a mistaken
        // command line uses none up.
        if (commandLine.ShowKeys || commandLine.ReplayPath != nullptr) {
            return RefuseInput("--ranked and --daily play a game: not with --keys or --replay");
        }
        if (boardOptions.Daily && commandLine.Practice.Any()) {
            return RefuseInput("--daily plays the real game: not with --practice");
        }
        int status = 0;
        // On false, status holds the exit status; on true, ranked holds the ticket whose seed
        // fixes the game below.
        if (!board::TakeTicketForGame(boardOptions, keys.BoardAddress, ranked, status)) return status;
        options.FixedSeed = ranked.GameTicket.Seed;
        // A ranked game starts at once, on a board's ticket.
        options.FirstRunScreen = false;
        options.StepMode = false;
        options.PlayAgain = false;
    }
    if (commandLine.ShowKeys) {
        // This comes before the check for a terminal, so the key list can be piped or sent to a
        // file.
        std::fputs(DescribeKeyBindings(options.Keys, keys.Shown).c_str(), stdout);
        return 0;
    }
    if (commandLine.ReplayPath != nullptr) {
        const std::string path = commandLine.ReplayPath;
        // The lambda holds path by reference, so it must not outlive this block; TakeReplay gets
        // it along with the path.
        const auto readNamed = [&](KeyScript& script, std::string& error) { return ReadScriptFile(path, script, error); };
        if (const int status = TakeReplay(path, readNamed, options.Replay); status != ProgramGoesOn) return status;
        options.PlayAgain = false;
    }
    options.Practice = commandLine.Practice;
    if (!TerminalHost::StandardStreamsAreTerminals()) {
        std::fputs("zirk: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    // An empty path stands for no --record.
    const std::string recordPath = commandLine.RecordPath != nullptr ? commandLine.RecordPath : "";
    if (const int status = CheckRecordFile(recordPath); status != ProgramGoesOn) return status;

    std::vector<std::string> endLines;
    const auto playGames = [&](TerminalHost& host, GameKeeper& keeper, GameStore& store) {
        // The keeper reports each change of record file through this hook, which keeps the signal
        // side pointing at the current game's record.
        keeper.RecordFileChanged = &PointSignalsAtRecord;
        int status = 0;
        if (boardOptions.PlaysRanked()) {
            // The ranked game is moved into the watcher, so playGames can serve a ranked run only
            // once; PlayAgain was turned off above for such games.
            board::RankedWatcher watcher(keeper, store, std::move(ranked));
            status = RunGameAsProgram(host, watcher);
        } else {
            status = RunGameAsProgram(host, keeper);
        }
        // Cleared before returning, so that a signal arriving afterwards finds no record of a game
        // that has ended.
        PointSignalsAtRecord(nullptr, -1);
        return status;
    };
    const int status = PlayOrWatch<TerminalHost>(std::move(options), recordPath, playGames, endLines, &PlayNowOrWait);
    // These lines wait until PlayOrWatch has returned, and go to standard error like the program's
    // other messages.
    for (const std::string& line : endLines) std::fprintf(stderr, "zirk: %s\n", line.c_str());
    DieOfStopSignal();
    return status;
}
