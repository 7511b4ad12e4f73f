// The game in a POSIX terminal.
#include <cstdio>
#include <string>
#include <utility>

#include "host/key_record.h"
#include "host/program_run.h"
#include "platform/game_command_line.h"
#include "script/script_file.h"
#include "platform/terminal/record_file.h"
#include "platform/terminal/terminal_host.h"
#include "platform/terminal/terminal_options.h"
#include "platform/terminal/terminal_signals.h"
#include "viewer/replay_viewer.h"
#include "viewer/watch_replay.h"

int main(int argc, char** argv) {
    using namespace zirk;
    const GameCommandLine<char> commandLine = ParseGameCommandLine(argc, argv, true);
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;

    TerminalOptions options;
    options.ShowPanel = commandLine.ShowPanel;
    std::string error;
    if (commandLine.ReplayPath != nullptr) {
        KeyScript script;
        if (!ReadScriptFile(commandLine.ReplayPath, script, error)) return RefuseInput(error);
        options.Replay = ReplayOf(std::move(script));
        options.PlayAgain = false;
    }
    if (!TerminalHost::StandardStreamsAreTerminals()) {
        std::fputs("zirk: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    RecordFile recordFile;
    KeyRecord record(&RecordFile::Write, &recordFile);
    KeyRecord* recording = nullptr;
    if (commandLine.RecordPath != nullptr) {
        if (!recordFile.Open(commandLine.RecordPath, error)) return RefuseInput(error);
        recording = &record;
        options.PlayAgain = false;
        TerminalRecord.Record = &record;
        TerminalRecord.RecordFile = recordFile.Descriptor();
    }

    if (options.Replay.Active) {
        // Made before the terminal is touched: the viewer's snapshots are its one allocation.
        ReplayViewer viewer(options.Replay.Seed, std::move(options.Replay.Script));
        TerminalHost host(std::move(options));
        const int status = WatchReplayAsProgram(host, host, viewer);
        DieOfStopSignal();
        return status;
    }
    TerminalHost host(std::move(options));
    int status = RunGameAsProgram(host, recording);
    TerminalRecord.Record = nullptr;
    TerminalRecord.RecordFile = -1;
    if (recording != nullptr && !record.Finish()) {
        std::fprintf(stderr, "zirk: the record %s could not be written whole\n",
                     QuotedForMessage(commandLine.RecordPath).c_str());
        status = 1;
    }
    DieOfStopSignal();
    return status;
}
