/*
 * Opens a replay script by its wide path and leaves the reading, and its error line, to the shared
 * script readers; the UTF-8 name serves messages and the "-" test.
 */
#include "platform/windows/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "script/script_file.h"
#include "platform/windows/wide_name.h"

namespace zirk {

bool ReadReplayFile(const wchar_t* path, KeyScript& script, std::string& error) {
    const std::string name = Utf8ForMessage(path);
    if (name == "-") return ReadScriptFile(name, script, error);
    std::FILE* file = _wfopen(path, L"rb");
    if (file == nullptr) {
        error = "cannot read script " + QuotedForMessage(name) + ": " + std::strerror(errno);
        return false;
    }
    const bool read = ReadScriptStream(file, name, script, error);
    // Closed whether or not the reading succeeded.
    std::fclose(file);
    return read;
}

}  // namespace zirk
