// The game in a Windows console.
#include <cstdio>
#include <string>
#include <utility>

#include "host/key_record.h"
#include "host/program_run.h"
#include "platform/game_command_line.h"
#include "script/key_script.h"
#include "platform/windows/console_options.h"
#include "platform/windows/record_file.h"
#include "platform/windows/replay_file.h"
#include "platform/windows/wide_name.h"
#include "platform/windows/windows_console_host.h"
#include "viewer/replay_viewer.h"
#include "viewer/watch_replay.h"

int wmain(int argc, wchar_t** argv) {
    using namespace zirk;
    const GameCommandLine<wchar_t> commandLine = ParseGameCommandLine(argc, argv, false);
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;

    // Both files are dealt with before the console is touched.
    ConsoleOptions options;
    std::string error;
    if (commandLine.ReplayPath != nullptr) {
        KeyScript script;
        if (!ReadReplayFile(commandLine.ReplayPath, script, error)) return RefuseInput(error);
        options.Replay = ReplayOf(std::move(script));
    }
    ConsoleRecordFile recordFile;
    KeyRecord record(&ConsoleRecordFile::Write, &recordFile);
    KeyRecord* recording = nullptr;
    if (commandLine.RecordPath != nullptr) {
        if (!recordFile.Open(commandLine.RecordPath, error)) return RefuseInput(error);
        recording = &record;
        options.HoldCloseUntilClosed = true;
    }

    if (options.Replay.Active) {
        ReplayViewer viewer(options.Replay.Seed, std::move(options.Replay.Script));
        WindowsConsoleHost host(std::move(options));
        return WatchReplayAsProgram(host, host, viewer);
    }
    WindowsConsoleHost host(std::move(options));
    int status = RunGameAsProgram(host, recording);
    if (recording != nullptr && !record.Finish()) {
        std::fprintf(stderr, "zirk: the record %s could not be written whole\n",
                     QuotedForMessage(Utf8ForMessage(commandLine.RecordPath)).c_str());
        status = 1;
    }
    return status;
}
