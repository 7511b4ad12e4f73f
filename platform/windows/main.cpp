// The game in a Windows console.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "host/key_bindings_file.h"
#include "host/key_record.h"
#include "host/program_run.h"
#include "platform/game_command_line.h"
#include "script/key_script.h"
#include "platform/windows/console_options.h"
#include "platform/windows/record_file.h"
#include "platform/windows/replay_file.h"
#include "platform/windows/wide_name.h"
#include "platform/windows/windows_console_host.h"

int wmain(int argc, wchar_t** argv) {
    using namespace zirk;
    const GameCommandLine<wchar_t> commandLine = ParseGameCommandLine(argc, argv, false);
    if (commandLine.ExitStatus >= 0) return commandLine.ExitStatus;

    // The files are dealt with before the console is touched.
    ConsoleOptions options;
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
        if (!ReadReplayFile(commandLine.ReplayPath, script, error)) return RefuseInput(error);
        options.Replay = ReplayOf(std::move(script));
    }
    options.Practice = commandLine.Practice;
    ConsoleRecordFile recordFile;
    KeyRecord record(&ConsoleRecordFile::Write, &recordFile);
    KeyRecord* recording = nullptr;
    if (commandLine.RecordPath != nullptr) {
        if (!recordFile.Open(commandLine.RecordPath, error)) return RefuseInput(error);
        recording = &record;
        options.HoldCloseUntilClosed = true;
        options.Record = &record;
        options.RecordFile = &recordFile;
        options.RecordName = QuotedPathForMessage(Utf8ForMessage(commandLine.RecordPath));
    }

    WindowsConsoleHost host(std::move(options));
    int status = RunGameAsProgram(host, recording);
    if (recording != nullptr && !record.Finish()) {
        std::fprintf(stderr, "zirk: the record %s could not be written whole%s%s\n",
                     QuotedPathForMessage(Utf8ForMessage(commandLine.RecordPath)).c_str(),
                     recordFile.FailureReason().empty() ? "" : ": ", recordFile.FailureReason().c_str());
        status = 1;
    }
    return status;
}
