/*
 * Does the store's file work with POSIX calls. ReplaceWhole writes and flushes a temporary file
 * through StreamFile and only then renames it, while a game streamed during play gets its name
 * through MoveNoReplace; both then call SyncFolder so that the new name lasts. Temporary names
 * carry the process id, by which IsStaleTemporary tells leftovers from files in use. No function
 * here takes a FolderLock itself: that is the caller's part.
 */
#include "platform/store/store_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "script/key_script.h"

namespace zirk::store {

const char PathSeparator = '/';

namespace {

std::string Failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + QuotedForMessage(path) + ": " + std::strerror(error);
}

// write may take only part of the bytes, so the loop goes on from where it stopped. On false errno
// holds the reason; a write of 0 bytes sets none, so ENOSPC is put there.
bool WriteAll(int descriptor, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result is never empty.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is kept across a crash only once the folder itself is on the disk.
void SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

unsigned TemporaryCounter = 0;

}  // namespace

bool DataFolder(std::string& path, std::string& error) {
    const char* chosen = std::getenv("ZIRK_DATA_DIR");
    if (chosen != nullptr && chosen[0] != 0) {
        path = chosen;
        return true;
    }
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (data != nullptr && data[0] == '/') {
        path = std::string(data) + "/zirk";
        return true;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        error = "no folder for the games: HOME is not set (set ZIRK_DATA_DIR)";
        return false;
    }
    path = std::string(home) + "/.local/share/zirk";
    return true;
}

bool MakePrivateFolder(const std::string& path, std::string& error) {
    // Makes one level per slash, starting at index 1 to pass over a leading one: "/a/b" makes
    // "/a", then "/a/b". Parts that end in a slash, as from "a//b" or a trailing slash, are
    // skipped.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = Failure("cannot make the folder", part, errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat status;
    // mkdir's EEXIST also covers a plain file of that name, so the type is checked here; stat
    // follows a link to a folder.
    if (stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        error = Failure("cannot use the folder", path, stat(path.c_str(), &status) != 0 ? errno : ENOTDIR);
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, size_t limit, std::string& text, bool& missing, std::string& error) {
    missing = false;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        missing = errno == ENOENT;
        error = Failure("cannot read", path, errno);
        return false;
    }
    text.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = Failure("cannot read", path, errno);
            close(descriptor);
            return false;
        }
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
        // Checked after each chunk: a file of exactly limit bytes passes, and a huge one is given
        // up at most one chunk past the limit.
        if (text.size() > limit) {
            error = Failure("cannot read", path, EFBIG);
            close(descriptor);
            return false;
        }
    }
    close(descriptor);
    return true;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        error = Failure("cannot list", folder, errno);
        return false;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        struct stat status;
        if (name != "." && name != ".." && stat((folder + "/" + name).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(directory);
    return true;
}

bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string folder = FolderOf(path);
    // In the same folder as path, because rename cannot cross file systems.
    const std::string temporary = folder + "/" + TemporaryName("index");
    StreamFile file;
    std::string reason;
    // Close flushes before the rename, or a crash could leave the new name on unwritten data. A
    // failed Write leaves reason empty and its cause in LastError, hence the choice below.
    if (!file.Open(temporary, true, reason) || !file.Write(text.data(), text.size()) || !file.Close(reason)) {
        error = "cannot write " + QuotedForMessage(path) + ": " + (reason.empty() ? file.LastError() : reason);
        file.Close(reason);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = Failure("cannot rename over", path, errno);
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool AppendOnce(const std::string& path, const std::string& text, std::string& error) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = Failure("cannot append to", path, errno);
        return false;
    }
    ssize_t written;
    do {
        written = write(descriptor, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    // A short write is not continued, as the rest could land behind another writer's line. It is
    // reported as ENOSPC, for instance when 30 of 80 bytes went in.
    const int writeError = written < 0 ? errno : ENOSPC;
    bool ok = written == static_cast<ssize_t>(text.size());
    // EINVAL means the file does not support syncing and is no failure; StreamFile::Close treats
    // it the same way.
    if (ok && fsync(descriptor) != 0 && errno != EINVAL) ok = false;
    if (!ok) error = Failure("cannot append to", path, written == static_cast<ssize_t>(text.size()) ? errno : writeError);
    close(descriptor);
    return ok;
}

bool MoveNoReplace(const std::string& from, const std::string& to, std::string& error) {
    // link fails when to exists, where rename would replace it.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        SyncFolder(FolderOf(to));
        return true;
    }
    // A taken name stops here, which KeepGame answers by trying the next millisecond; other errors
    // fall through to the rename.
    if (errno == EEXIST) {
        error = Failure("cannot rename to", to, errno);
        return false;
    }
    // A file system without hard links: a rename after making sure the name is free.
    if (access(to.c_str(), F_OK) == 0) {
        error = Failure("cannot rename to", to, EEXIST);
        return false;
    }
    if (rename(from.c_str(), to.c_str()) != 0) {
        error = Failure("cannot rename to", to, errno);
        return false;
    }
    SyncFolder(FolderOf(to));
    return true;
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

std::string TimeStem(uint32_t plusMilliseconds) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The extra is added before the split, so it carries: .998 with 5 more becomes .003 of the
    // next second. UTC and fixed widths make name order time order, which Load's sort relies on.
    uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000 +
                            plusMilliseconds;
    const time_t seconds = static_cast<time_t>(milliseconds / 1000);
    tm utc;
    gmtime_r(&seconds, &utc);
    char stem[64];
    std::snprintf(stem, sizeof stem, "%04d%02d%02d-%02d%02d%02d-%03u", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<unsigned>(milliseconds % 1000));
    return stem;
}

// Gives names such as ".game-4711-1.tmp". purpose must hold no dash, since IsStaleTemporary reads
// the process id after the first one.
std::string TemporaryName(const char* purpose) {
    return std::string(".") + purpose + "-" + std::to_string(getpid()) + "-" + std::to_string(++TemporaryCounter) + ".tmp";
}

bool IsStaleTemporary(const std::string& name) {
    if (name.size() < 6 || name[0] != '.' || name.substr(name.size() - 4) != ".tmp") return false;
    const size_t dash = name.find('-');
    if (dash == std::string::npos) return false;
    const long pid = std::strtol(name.c_str() + dash + 1, nullptr, 10);
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it has ended,
    // while EPERM means it lives under another user. Ids of 0 or less are refused because kill
    // takes them for groups.
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

FolderLock::~FolderLock() {
    // Closing the descriptor gives up the lock, as does the end of the process. The lock file
    // stays: removing it could let two processes lock different files of one name.
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool FolderLock::Take(const std::string& lockPath, std::string& error) {
    int descriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A lock on a folder that cannot be written still keeps a writer and a reader apart.
    if (descriptor < 0 && (errno == EROFS || errno == EACCES)) descriptor = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = Failure("cannot lock", lockPath, errno);
        return false;
    }
    while (flock(descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = Failure("cannot lock", lockPath, errno);
            close(descriptor);
            return false;
        }
    }
    handle_ = descriptor;
    return true;
}

StreamFile::~StreamFile() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool StreamFile::Open(const std::string& path, bool exclusive, std::string& error) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    // A temporary file is the user's alone; one opened to be truncated gets the usual mode,
    // narrowed by the umask.
    const int descriptor = open(path.c_str(), flags, exclusive ? 0600 : 0666);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    // An earlier handle would be overwritten, not closed, so Open needs a StreamFile that is
    // closed.
    handle_ = descriptor;
    path_ = path;
    return true;
}

bool StreamFile::Write(const char* bytes, size_t count) {
    if (handle_ < 0) return false;
    if (WriteAll(static_cast<int>(handle_), bytes, count)) return true;
    lastError_ = std::strerror(errno);
    return false;
}

bool StreamFile::Close(std::string& error) {
    if (handle_ < 0) return true;
    const int descriptor = static_cast<int>(handle_);
    // Cleared first, so a second Close or the destructor cannot close a number that may by then be
    // another file's.
    handle_ = -1;
    bool ok = true;
    if (fsync(descriptor) != 0 && errno != EINVAL) {
        error = std::strerror(errno);
        ok = false;
    }
    if (close(descriptor) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}

int StreamFile::Descriptor() const { return static_cast<int>(handle_); }

}  // namespace zirk::store
