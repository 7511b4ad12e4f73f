/*
 * Finds, opens and reads zirk.conf, and turns each failure into a one-line error. LoadKeyBindings
 * does the reading and hands the whole text to ParseKeyBindings; LoadKeyBindingsFile opens the
 * path for it on POSIX systems and closes the file afterwards. A missing file counts as success
 * with the default keys.
 */
#include "host/key_bindings_file.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zirk {
namespace {

// Far more than any set of key lines; a larger file is not a zirk.conf.
constexpr size_t FileLimit = 64 * 1024;

}  // namespace

KeyBindingsLoad LoadKeyBindings(std::FILE* file, int openError, const std::string& shownPath) {
    KeyBindingsLoad load;
    if (file == nullptr) {
        // ENOTDIR means a part of the path is not a folder, so no file can exist there either.
        if (openError == ENOENT || openError == ENOTDIR) {
            load.Ok = true;
            load.Bindings = DefaultKeyBindings();
        } else {
            load.Error = "cannot read " + shownPath + ": " + std::strerror(openError);
        }
        return load;
    }
    load.Found = true;
    std::string text;
    char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, count);
        // Checked after each chunk, so an oversized file is given up at most 4 KiB past the limit;
        // exactly 64 KiB still passes.
        if (text.size() > FileLimit) {
            load.Error = shownPath + " is larger than " + std::to_string(FileLimit / 1024) + " KiB";
            return load;
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(file)) {
        load.Error = "cannot read " + shownPath + ": " + std::strerror(errno);
        return load;
    }
    KeyBindingsParse parsed = ParseKeyBindings(text);
    if (!parsed.Ok) {
        load.Error = shownPath + " line " + std::to_string(parsed.Line) + ": " + parsed.Problem;
        return load;
    }
    load.Ok = true;
    load.Bindings = parsed.Bindings;
    load.BoardAddress = parsed.BoardAddress;
    load.Colours = parsed.Colours;
    return load;
}

#ifndef _WIN32
KeyBindingsLoad LoadKeyBindingsFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return LoadKeyBindings(nullptr, errno, path);
    struct stat status;
    // Asks about the open descriptor, not the path, so the file checked is the one read.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        KeyBindingsLoad load;
        load.Error = "cannot read " + path + ": not a regular file";
        return load;
    }
    // The flag was needed only for opening; the others are kept.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(descriptor, "r");
    if (file == nullptr) {
        // Saved first because close may change errno; a failed fdopen leaves the descriptor open
        // for us to close.
        const int openError = errno;
        close(descriptor);
        return LoadKeyBindings(nullptr, openError, path);
    }
    KeyBindingsLoad load = LoadKeyBindings(file, 0, path);
    // This closes the descriptor too.
    std::fclose(file);
    return load;
}
#endif

std::string PosixKeyBindingsPath(const char* xdgConfigHome, const char* home) {
    // Testing the first character covers an empty value as well as a relative one.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/zirk/zirk.conf";
    if (home != nullptr && home[0] != 0) return std::string(home) + "/.config/zirk/zirk.conf";
    return {};
}

}  // namespace zirk
