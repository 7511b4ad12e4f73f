// The game in a Windows console.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "host/key_bindings_file.h"
#include "host/key_record.h"
#include "host/program_run.h"
#include "platform/game_command_line.h"
#include "platform/game_program.h"
#include "platform/store/kept_games.h"
#include "platform/windows/console_options.h"
#include "platform/windows/replay_file.h"
#include "platform/windows/wide_name.h"
#include "platform/windows/win32.h"
#include "platform/windows/windows_console_host.h"
#include "results/best_results.h"
#include "script/key_script.h"

namespace {

// Started from the Explorer or a shortcut, zirk.exe's console is its own and closes with
// it: what it prints is then also shown in a message box, which waits to be read.
bool ConsoleIsOurOwn() {
    // Two entries are enough: the call returns the number of attached processes even when the
    // array is too small, so a shell sharing the console gives 2 or more. A failed call gives 0,
    // which counts as a shared console.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void ShowIfConsoleCloses(const std::string& text) {
    if (!ConsoleIsOurOwn() || text.empty()) return;
    std::wstring wide(text.begin(), text.end());  // the table and the lines are ASCII
    MessageBoxW(nullptr, wide.c_str(), L"ZIRK", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// Runs the settings through in order: command line, key file, replay, record file, then the game.
// A step that ends the program returns its own status before PlayOrWatch is reached.
int wmain(int argc, wchar_t** argv) {
    using namespace zirk;
    const GameCommandLine<wchar_t> commandLine = ParseGameCommandLine(argc, argv, false);
    // A negative status means carry on; 0 or more is already the exit code.
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;
    if (commandLine.ShowScores || commandLine.RebuildResults) {
        std::fflush(stdout);
        const int status = PrintScores(commandLine.RebuildResults);
        // The store is read again here only to fill the message box. The exit code stays the one
        // PrintScores gave, whatever this second reading finds.
        if (ConsoleIsOurOwn()) {
            GameStore store;
            std::vector<GameResult> results;
            std::string error;
            std::vector<std::string> notes;
            if (store.Open(error)) store.Load(results, notes);
            ShowIfConsoleCloses(error.empty() ? ScoresText(results) : error);
        }
        return status;
    }

    // The files are dealt with before the console is touched.
    ConsoleOptions options;
    options.WidePanel = commandLine.WidePanel;
    ProgramKeys keys;
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // Without APPDATA no key file is looked for, and keys stays as it was constructed.
    if (appData != nullptr && appData[0] != 0) {
        const std::wstring keysPath = std::wstring(appData) + L"\\ZIRK\\zirk.conf";
        const std::string shown = Utf8ForMessage(keysPath.c_str());
        std::FILE* keysFile = _wfopen(keysPath.c_str(), L"rb");
        // Copied at once, because later library calls may overwrite errno. It tells something only
        // when keysFile is null.
        const int openError = errno;
        const KeyBindingsLoad load = LoadKeyBindings(keysFile, openError, shown);
        // Closed before the status is looked at, so the early return below leaves no file open.
        if (keysFile != nullptr) std::fclose(keysFile);
        if (const int status = TakeKeyFile(load, shown, keys); status != ProgramGoesOn) return status;
    }
    options.Keys = keys.Keys;
    // Comes after the key file is taken, so the list shows the bindings a game would use.
    if (commandLine.ShowKeys) {
        std::fputs(DescribeKeyBindings(options.Keys, keys.Shown).c_str(), stdout);
        return 0;
    }
    if (commandLine.ReplayPath != nullptr) {
        // Opens by the wide name, while TakeReplay gets the UTF-8 form beside it.
        const auto readNamed = [&](KeyScript& script, std::string& error) {
            return ReadReplayFile(commandLine.ReplayPath, script, error);
        };
        const int status = TakeReplay(Utf8ForMessage(commandLine.ReplayPath), readNamed, options.Replay);
        if (status != ProgramGoesOn) return status;
    }
    options.Practice = commandLine.Practice;
    // An empty path stands for no --record.
    const std::string recordPath = commandLine.RecordPath != nullptr ? Utf8ForMessage(commandLine.RecordPath) : "";
    if (const int status = CheckRecordFile(recordPath); status != ProgramGoesOn) return status;

    // A closed window waits for the game to be kept.
    options.HoldCloseUntilClosed = !options.Replay.Active;
    // The store parameter is unnamed because playing here needs only the host and the keeper.
    const auto playGames = [](WindowsConsoleHost& host, GameKeeper& keeper, GameStore&) {
        return RunGameAsProgram(host, keeper);
    };
    std::vector<std::string> lines;
    // options is moved from here, so nothing below may read it.
    const int status = PlayOrWatch<WindowsConsoleHost>(std::move(options), recordPath, playGames, lines);
    std::string endLines;
    // A line "abc" becomes "zirk: abc" with a line break, for stderr and the message box alike.
    for (const std::string& line : lines) endLines += "zirk: " + line + "\n";
    std::fputs(endLines.c_str(), stderr);
    // With no lines the text is empty and no box appears.
    ShowIfConsoleCloses(endLines);
    return status;
}
