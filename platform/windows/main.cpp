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
#include "platform/store/game_keeper.h"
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
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void ShowIfConsoleCloses(const std::string& text) {
    if (!ConsoleIsOurOwn() || text.empty()) return;
    std::wstring wide(text.begin(), text.end());  // the table and the lines are ASCII
    MessageBoxW(nullptr, wide.c_str(), L"ZIRK", MB_OK | MB_ICONINFORMATION);
}

}  // namespace
#include "viewer/replay_viewer.h"
#include "viewer/watch_replay.h"

int wmain(int argc, wchar_t** argv) {
    using namespace zirk;
    const GameCommandLine<wchar_t> commandLine = ParseGameCommandLine(argc, argv, false);
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;
    if (commandLine.ShowScores || commandLine.RebuildResults) {
        std::fflush(stdout);
        const int status = PrintScores(commandLine.RebuildResults);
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
    std::string error;
    const wchar_t* appData = _wgetenv(L"APPDATA");
    std::string keysShown;
    if (appData != nullptr && appData[0] != 0) {
        const std::wstring keysPath = std::wstring(appData) + L"\\ZIRK\\zirk.conf";
        keysShown = Utf8ForMessage(keysPath.c_str());
        std::FILE* keysFile = _wfopen(keysPath.c_str(), L"rb");
        const int openError = errno;
        const KeyBindingsLoad keys = LoadKeyBindings(keysFile, openError, keysShown);
        if (keysFile != nullptr) std::fclose(keysFile);
        if (!keys.Ok) return RefuseInput(keys.Error);
        if (!keys.Found) keysShown.clear();
        options.Keys = keys.Bindings;
    }
    if (commandLine.ShowKeys) {
        std::fputs(DescribeKeyBindings(options.Keys, keysShown).c_str(), stdout);
        return 0;
    }
    if (commandLine.ReplayPath != nullptr) {
        KeyScript script;
        const std::string word = Utf8ForMessage(commandLine.ReplayPath);
        std::string chosen;
        if (IsReplayChoice(word)) {
            if (!ResolveReplayChoice(word, chosen, error)) return RefuseInput(error);
            // The data folder's path is UTF-8: read through the store, which opens it by its wide name.
            std::string text;
            bool missing = false;
            if (!store::ReadWholeFile(chosen, GameStore::GameFileLimit, text, missing, error)) return RefuseInput(error);
            KeyScriptParse parse = ParseKeyScript(text);
            if (!parse.Ok) return RefuseInput("script " + QuotedForMessage(chosen) + ", " + parse.Error);
            script = std::move(parse.Script);
        } else if (!ReadReplayFile(commandLine.ReplayPath, script, error)) {
            return RefuseInput(error);
        }
        options.Replay = ReplayOf(std::move(script));
    }
    const std::string recordPath = commandLine.RecordPath != nullptr ? Utf8ForMessage(commandLine.RecordPath) : "";
    if (commandLine.RecordPath != nullptr) {
        store::StreamFile check;
        if (!check.Open(recordPath, false, error)) {
            return RefuseInput("cannot write record " + QuotedForMessage(recordPath) + ": " + error);
        }
    }

    options.Practice = commandLine.Practice;
    GameStore store;
    std::vector<GameResult> results;
    std::string storeError;
    std::vector<std::string> notes;
    OpenStoreForGames(store, results, storeError, notes);
    int status = 0;
    std::string endLines;
    if (options.Replay.Active) {
        const PersonalBests bests = BestsOf(results, SettingWords(options.Replay.Identity));
        options.Bests = &bests;
        ReplayViewer viewer(options.Replay.Identity.Seed, std::move(options.Replay.Script), ReplayViewer::DefaultSnapshotCapacity,
                            options.Replay.Identity.Practice);
        WindowsConsoleHost host(std::move(options));
        status = WatchReplayAsProgram(host, host, viewer);
    } else {
        GameKeeper keeper(store, storeError, std::move(results), commandLine.RecordPath != nullptr ? recordPath.c_str() : nullptr);
        options.Bests = &keeper.Bests();
        options.Recording = &keeper;
        // A closed window waits for the game to be kept.
        options.HoldCloseUntilClosed = true;
        WindowsConsoleHost host(std::move(options));
        status = RunGameAsProgram(host, keeper);
        for (const std::string& problem : keeper.Problems()) endLines += "zirk: " + problem + "\n";
        if (!keeper.RecordsWhole()) status = 1;
    }
    for (const std::string& note : notes) endLines = "zirk: " + note + "\n" + endLines;
    std::fputs(endLines.c_str(), stderr);
    ShowIfConsoleCloses(endLines);
    return status;
}
