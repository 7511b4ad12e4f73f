/*
 * Implements the store's file operations on POSIX calls. New content goes to a temporary file that
 * is flushed and then renamed into place, after which the folder is flushed as well, so a crash
 * leaves either the old or the new file. Locks are flock locks tied to an open descriptor: they
 * end when it is closed, even if the process is killed. Helpers leave the reason for a failure in
 * errno, so it has to be read before another system call can change it.
 */
#include "platform/store/store_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "script/key_script.h"

namespace zirk::store {

const char PathSeparator = '/';

namespace {

// Every file of the data folder: never through a symbolic link put in its place.
constexpr int StoreOpen = O_CLOEXEC | O_NOFOLLOW;
constexpr uint32_t LockPollMilliseconds = 10;

// The error number comes in as an argument, so building the text cannot disturb errno before it is
// used.
std::string Failure(const char* what, const std::string& path, int error) {
    return std::string(what) + " " + QuotedForMessage(path) + ": " + std::strerror(error);
}

// write may take only part of the bytes, so the rest is offered again until none is left. A write
// of zero bytes sets no errno, so ENOSPC is put there for the callers, which turn errno into their
// message.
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

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".", so the answer can always be opened
// as a folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is kept across a crash only once the folder itself is on the disk.
void SyncFolder(const std::string& folder) {
    // Failures are ignored: the rename has already taken place when this is called, and the
    // callers report that.
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

// 1500 gives "19700101-000001-500". The fixed widths make stems sort by time as plain text.
std::string StemOf(uint64_t milliseconds) {
    const time_t seconds = static_cast<time_t>(milliseconds / 1000);
    tm utc;
    gmtime_r(&seconds, &utc);
    char stem[64];
    std::snprintf(stem, sizeof stem, "%04d%02d%02d-%02d%02d%02d-%03u", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<unsigned>(milliseconds % 1000));
    return stem;
}

// Keeps two names of one process apart even when their random parts are equal.
unsigned TemporaryCounter = 0;

}  // namespace

// The first usable choice wins: ZIRK_DATA_DIR, then XDG_DATA_HOME, then HOME. An empty
// ZIRK_DATA_DIR counts as unset. Only the name is worked out here; nothing is created.
bool DataFolder(std::string& path, std::string& error) {
    const char* chosen = std::getenv("ZIRK_DATA_DIR");
    if (chosen != nullptr && chosen[0] != 0) {
        if (chosen[0] != '/') {
            error = "ZIRK_DATA_DIR must be an absolute path, not " + QuotedForMessage(chosen);
            return false;
        }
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

bool MakePrivateFolder(const std::string& path, std::string& error, bool linkAllowed) {
    // The search starts at index 1 so that the root itself is not made: "/a/b" makes "/a", then
    // "/a/b". A part ending in a slash, from a doubled or trailing one, was made in the step
    // before and is skipped.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        // A part that already exists is accepted whatever it is; if the last one is not a folder,
        // the open with O_DIRECTORY below refuses it.
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = Failure("cannot make the folder", part, errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // The folder as a descriptor: what is checked is what is changed.
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (linkAllowed ? 0 : O_NOFOLLOW));
    struct stat status;
    // lstat looks at the name itself, which gives a link its own message instead of the less clear
    // reason left by open.
    if (descriptor < 0 && !linkAllowed && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        error = "the folder " + QuotedForMessage(path) + " is a symbolic link: it is not followed";
        return false;
    }
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        error = Failure("cannot use the folder", path, errno);
        if (descriptor >= 0) close(descriptor);
        return false;
    }
    bool ok = true;
    // The owner is checked before the mode. The mask 07777 also covers the set-id and sticky bits,
    // so a folder with mode 2700 is set to 0700 too.
    if (status.st_uid != geteuid()) {
        error = "the folder " + QuotedForMessage(path) + " belongs to another user (uid " +
                std::to_string(status.st_uid) + ")";
        ok = false;
    } else if ((status.st_mode & 07777) != 0700 && fchmod(descriptor, 0700) != 0) {
        error = Failure("cannot make private the folder", path, errno);
        ok = false;
    }
    close(descriptor);
    return ok;
}

bool ReadWholeFile(const std::string& path, size_t limit, std::string& text, bool& missing, std::string& error) {
    missing = false;
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO; the check for a
    // regular file then refuses it.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | StoreOpen);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int reason = descriptor < 0 ? errno : S_ISREG(status.st_mode) ? errno : EINVAL;
        missing = descriptor < 0 && errno == ENOENT;
        error = reason == EINVAL ? "cannot read " + QuotedForMessage(path) + ": not a regular file"
                                 : Failure("cannot read", path, reason);
        if (descriptor >= 0) close(descriptor);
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
        // Checked after each chunk, so text never grows more than one chunk past limit, even if
        // the file grows while it is read. Exactly limit bytes are accepted.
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
        // Each entry is looked up without following links, so a symbolic link to a regular file is
        // left out. An entry removed since it was listed fails the lookup and is passed over.
        if (name != "." && name != ".." && fstatat(dirfd(directory), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            names.push_back(name);
        }
    }
    closedir(directory);
    return true;
}

bool SizeOfFile(const std::string& path, uint64_t& size, bool& missing) {
    struct stat status;
    missing = false;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        missing = errno == ENOENT;
        return false;
    }
    size = static_cast<uint64_t>(status.st_size);
    return true;
}

// For a file of 100 bytes, offset 90 and count 20 give 10 bytes and true; offset 100 gives an
// empty text and still true. Only a failed open or read is false.
bool ReadPart(const std::string& path, uint64_t offset, size_t count, std::string& text) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | StoreOpen);
    if (descriptor < 0) return false;
    text.resize(count);
    ssize_t got;
    do {
        got = pread(descriptor, text.data(), count, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    close(descriptor);
    text.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return got >= 0;
}

bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string folder = FolderOf(path);
    // The temporary file is made in the same folder because rename cannot cross file systems.
    // WriteNewFile has flushed it by the time it returns, so the name never comes to lead to
    // content that is not yet on the disk.
    const std::string temporary = folder + "/" + TemporaryName("index");
    if (!WriteNewFile(temporary, text, error)) {
        error = "cannot write " + QuotedForMessage(path) + ": " + error;
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = Failure("cannot rename over", path, errno);
        // Without this the temporary file would stay behind in the folder.
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool WriteNewFile(const std::string& path, const std::string& text, std::string& error) {
    // O_EXCL makes the open fail when the name exists, and that file is left untouched, since the
    // unlink below is reached only for a file made here.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | StoreOpen, 0600);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(descriptor, text.data(), text.size());
    if (!ok) error = std::strerror(errno);
    // EINVAL means that this kind of file cannot be synced, which is not counted as a failed
    // write.
    if (ok && fsync(descriptor) != 0 && errno != EINVAL) {
        error = std::strerror(errno);
        ok = false;
    }
    // Some file systems report a failed write only at close. close stands first in the condition
    // so that it runs in every case, and an earlier error is not overwritten.
    if (close(descriptor) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) unlink(path.c_str());
    return ok;
}

bool AppendOnce(const std::string& path, const std::string& text, std::string& error) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | StoreOpen, 0600);
    if (descriptor < 0) {
        error = Failure("cannot append to", path, errno);
        return false;
    }
    ssize_t written;
    do {
        // Deliberately not WriteAll: the rest of a short write could land after another process's
        // line. O_APPEND puts the bytes at the end of the file as it is at that moment.
        written = write(descriptor, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    // Saved before fsync can change errno. A short write sets none, so it is reported as ENOSPC:
    // 50 bytes written of 80 is such a case.
    const int writeError = written < 0 ? errno : ENOSPC;
    bool ok = written == static_cast<ssize_t>(text.size());
    if (ok && fsync(descriptor) != 0 && errno != EINVAL) ok = false;
    // If every byte was written, the failure came from fsync and errno is still its own; otherwise
    // the saved reason is used.
    if (!ok) error = Failure("cannot append to", path, written == static_cast<ssize_t>(text.size()) ? errno : writeError);
    close(descriptor);
    return ok;
}

bool MoveNoReplace(const std::string& from, const std::string& to, std::string& error) {
#ifdef RENAME_NOREPLACE
    // In one step: between a link and its unlink a kill leaves the file under both names,
    // and the game would be kept twice.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncFolder(FolderOf(to));
        return true;
    }
    // These two answers are final: the target exists, or a path is not there. Other errors, such
    // as a file system without this flag, go on to the link below.
    if (errno == EEXIST || errno == ENOENT) {
        error = Failure("cannot rename to", to, errno);
        return false;
    }
#endif
    // link fails when to exists, where rename would replace it.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        SyncFolder(FolderOf(to));
        return true;
    }
    if (errno == EEXIST || errno == ENOENT) {
        error = Failure("cannot rename to", to, errno);
        return false;
    }
    // A file system without hard links: a rename after making sure the name is free.
    struct stat status;
    // lstat also finds a symbolic link that leads nowhere, which rename would replace as well.
    if (lstat(to.c_str(), &status) == 0) {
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
    // The addition comes before the split into fields, so it carries: one millisecond after
    // 12:00:59.999 gives 120100-000.
    return StemOf(static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000 +
                  plusMilliseconds);
}

std::string ModifiedStem(const std::string& path, uint32_t plusMilliseconds) {
    struct stat status;
    // A file that cannot be looked up gets the present time, so the caller has a stem in either
    // case.
    if (lstat(path.c_str(), &status) != 0) return TimeStem(plusMilliseconds);
    return StemOf(static_cast<uint64_t>(status.st_mtim.tv_sec) * 1000 +
                  static_cast<uint64_t>(status.st_mtim.tv_nsec) / 1000000 + plusMilliseconds);
}

std::string TemporaryName(const char* purpose) {
    uint32_t random = 0;
    // GRND_NONBLOCK makes the call fail rather than wait while the system has no random bytes
    // ready; the monotonic clock then supplies the varying part.
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        random = static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(now.tv_sec * 2654435761u);
    }
    char part[9];
    // Eight hexadecimal digits and the closing zero fill part exactly. A random value of 48879 in
    // process 4242 gives ".index-4242-0000beef-1.tmp" for the first name with purpose "index".
    std::snprintf(part, sizeof part, "%08x", random);
    return std::string(".") + purpose + "-" + std::to_string(getpid()) + "-" + part + "-" +
           std::to_string(++TemporaryCounter) + ".tmp";
}

// Closing the descriptor is what gives up the lock. The lock file itself stays: if it were
// removed, one process could hold the old file while another locked a new one of the same name.
void FolderLock::Release() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = -1;
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool FolderLock::Take(const std::string& lockPath, uint32_t waitMilliseconds, std::string& error,
                      void (*waiting)(void* context), void* context, uint32_t waitingAfter) {
    int descriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | StoreOpen, 0600);
    // A symbolic link in its place is not followed but replaced by the lock file itself.
    if (descriptor < 0 && errno == ELOOP && unlink(lockPath.c_str()) == 0) {
        descriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | StoreOpen, 0600);
    }
    // A lock on a folder that cannot be written still keeps a writer and a reader apart.
    if (descriptor < 0 && (errno == EROFS || errno == EACCES)) descriptor = open(lockPath.c_str(), O_RDONLY | StoreOpen);
    if (descriptor < 0) {
        error = Failure("cannot lock", lockPath, errno);
        return false;
    }
    // Each try is non-blocking, which is what allows a time limit. waited counts the pauses, not a
    // clock: with a limit of 25 the tries come at 0, 10, 20 and 30, and the last one gives up.
    for (uint32_t waited = 0;; waited += LockPollMilliseconds) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) break;
        // Only a lock held elsewhere or an interrupting signal is worth another try.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = Failure("cannot lock", lockPath, errno);
            close(descriptor);
            return false;
        }
        if (waited >= waitMilliseconds) {
            // A limit of 2500 is told as "2.5 s".
            error = "another zirk held " + QuotedForMessage(lockPath) + " for " +
                    std::to_string(waitMilliseconds / 1000) + "." + std::to_string(waitMilliseconds % 1000 / 100) + " s";
            close(descriptor);
            return false;
        }
        // waited passes each value once, so the equality gives a single call; with waitingAfter 0
        // it comes right after the first failed try.
        if (waiting != nullptr && waited == waitingAfter) waiting(context);
        const timespec pause = {0, static_cast<long>(LockPollMilliseconds) * 1000000};
        nanosleep(&pause, nullptr);
    }
    handle_ = descriptor;
    return true;
}

bool FolderLock::TakeIfFree(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | StoreOpen);
    if (descriptor < 0) return false;
    struct stat held, named;
    // Locked, and still the file of that name: not one renamed away by its game meanwhile.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || fstat(descriptor, &held) != 0 ||
        lstat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev ||
        !S_ISREG(held.st_mode)) {
        close(descriptor);
        return false;
    }
    // The lock held before is given up only now, so a failed attempt leaves it as it was.
    if (handle_ >= 0) close(static_cast<int>(handle_));
    handle_ = descriptor;
    return true;
}

// Closes without flushing or reporting; a caller that must know the bytes reached the disk calls
// Close first.
StreamFile::~StreamFile() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

// The exclusive form refuses an existing name or a link and is readable by the user alone. The
// other form follows links, empties what is there and leaves the permissions of a new file to the
// umask.
bool StreamFile::Open(const std::string& path, bool exclusive, std::string& error) {
    // A game's own file is read again if its name is taken from it before it is kept.
    const int flags = exclusive ? O_RDWR | O_CREAT | O_EXCL | StoreOpen : O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    const int descriptor = open(path.c_str(), flags, exclusive ? 0600 : 0666);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The lock marks the file as in use, so TakeIfFree in another process leaves it alone. If it
    // cannot be had, the file just made is removed again.
    if (exclusive && flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        error = std::strerror(errno);
        close(descriptor);
        unlink(path.c_str());
        return false;
    }
    handle_ = descriptor;
    path_ = path;
    size_ = 0;
    hash_ = FileHashStart;
    lastError_.clear();
    return true;
}

// Size and Hash advance only when all the bytes were written, so they describe complete writes
// alone.
bool StreamFile::Write(const char* bytes, size_t count) {
    if (handle_ < 0) return false;
    if (WriteAll(static_cast<int>(handle_), bytes, count)) {
        size_ += count;
        hash_ = HashBytes(hash_, bytes, count);
        return true;
    }
    lastError_ = std::strerror(errno);
    return false;
}

bool StreamFile::Flush(std::string& error) {
    if (handle_ < 0) return false;
    if (fsync(static_cast<int>(handle_)) != 0 && errno != EINVAL) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// An open file outlives its name, so the name is looked up again. Inode numbers are unique only
// within one file system, hence the device is compared too. With no open file the answer is false.
bool StreamFile::Vanished() const {
    struct stat held, named;
    if (handle_ < 0 || fstat(static_cast<int>(handle_), &held) != 0) return false;
    return held.st_nlink == 0 || lstat(path_.c_str(), &named) != 0 || named.st_ino != held.st_ino ||
           named.st_dev != held.st_dev;
}

bool StreamFile::WriteAgainAt(const std::string& path, std::string& error) {
    const int old = static_cast<int>(handle_);
    std::string text;
    char chunk[65536];
    for (off_t offset = 0;;) {
        // pread leaves the write position alone. The descriptor still reaches the content after
        // the name is gone, but it must have been opened as exclusive, since the other form cannot
        // be read.
        const ssize_t got = pread(old, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
        offset += got;
    }
    StreamFile again;
    if (!again.Open(path, true, error)) return false;
    if (!again.Write(text.data(), text.size()) || !again.Flush(error)) {
        if (error.empty()) error = again.LastError();
        again.Close(error);
        unlink(path.c_str());
        return false;
    }
    // The old file is let go only when the new one is complete and flushed. Clearing again.handle_
    // keeps its destructor from closing the descriptor handed over. size_ and hash_ stay as they
    // are because the bytes are the same, and later writes go on at the end.
    close(old);
    handle_ = again.handle_;
    again.handle_ = -1;
    path_ = path;
    return true;
}

bool StreamFile::Close(std::string& error) {
    if (handle_ < 0) return true;
    const int descriptor = static_cast<int>(handle_);
    // Cleared before anything can fail, so neither a second Close nor the destructor closes the
    // same number twice; by then it might belong to another file.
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
