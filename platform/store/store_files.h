#pragma once
// The file operations the kept games need, one implementation per system
// (store_files_posix.cpp, store_files_windows.cpp). Paths are UTF-8. Every failure comes
// back as false with one line in error naming the file and the system's reason. Files in
// the data folder are opened without following a symbolic link at the last step.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zirk::store {

extern const char PathSeparator;

// The player's data folder: ZIRK_DATA_DIR when set (an absolute path: a relative one is
// refused, as it would name another folder from another current folder), else the
// system's place for a user's data ($XDG_DATA_HOME/zirk, ~/.local/share/zirk;
// %LOCALAPPDATA%\ZIRK).
bool DataFolder(std::string& path, std::string& error);

// Makes the folder and its missing parents. The folder itself must belong to the user
// (one that belongs to another is refused: its owner could point its files anywhere) and
// is made readable by the user alone where the system has modes, 0700, whatever it was.
// A folder inside the data folder (not linkAllowed) must not be a symbolic link.
bool MakePrivateFolder(const std::string& path, std::string& error, bool linkAllowed = true);

// The whole file, at most limit bytes (more is an error); missing says the file is not there.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& text, bool& missing, std::string& error);

// The names of the regular files in a folder.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error);

// The size of a regular file, or false (missing says it is not there).
bool SizeOfFile(const std::string& path, uint64_t& size, bool& missing);
// At most count bytes of a file from offset (fewer at its end); false when it cannot be read.
bool ReadPart(const std::string& path, uint64_t offset, size_t count, std::string& text);

// Writes text to a new file beside path, flushes it to the disk and renames it over path:
// a reader sees the old file or the new one, whole.
bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error);

// Appends text to the file (made if missing) in one write, which two writers cannot
// interleave; a write cut short is an error.
bool AppendOnce(const std::string& path, const std::string& text, std::string& error);

// Makes a new file with this text, flushed; false when it exists.
bool WriteNewFile(const std::string& path, const std::string& text, std::string& error);

// Renames a file to a name that is not taken; false when to exists.
bool MoveNoReplace(const std::string& from, const std::string& to, std::string& error);
void RemoveFile(const std::string& path);

// The time now, UTC, as a game file's stem: "YYYYMMDD-HHMMSS-mmm", and plus milliseconds.
std::string TimeStem(uint32_t plusMilliseconds = 0);
// The time a file was last written, as the same stem.
std::string ModifiedStem(const std::string& path, uint32_t plusMilliseconds = 0);

// A temporary name of this process, unique within it and, by a random part, among
// processes whose ids repeat (other PID namespaces, other machines on a shared home).
std::string TemporaryName(const char* purpose);

// A 64-bit FNV-1a hash of bytes, continued from hash (start with FileHashStart).
constexpr uint64_t FileHashStart = 14695981039346656037ull;
inline uint64_t HashBytes(uint64_t hash, const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Holds an exclusive lock on a file for as long as it lives. The folder's lock file keeps
// one process at a time changing the results index; a game's own file is locked by the
// game playing it, so only a file nobody holds is left over from a game that ended.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits at most waitMilliseconds for the lock (made if missing); after waitingAfter
    // milliseconds without it, waiting(context) is called once, to tell the player. False
    // with the reason when it could not be had in time.
    bool Take(const std::string& lockPath, uint32_t waitMilliseconds, std::string& error,
              void (*waiting)(void* context) = nullptr, void* context = nullptr, uint32_t waitingAfter = 0);
    // Waits as long as it takes.
    bool Take(const std::string& lockPath, std::string& error) { return Take(lockPath, UINT32_MAX, error); }
    // The lock of an existing file, at once, or false when another holds it (or the file is
    // gone, or was renamed away since it was listed).
    bool TakeIfFree(const std::string& path);
    bool Held() const { return handle_ != -1; }
    void Release();

private:
    intptr_t handle_ = -1;
};

// A file written as the game goes, by the record's sink: created new, written through.
// Its errors are the system's reason alone; the caller says which file.
class StreamFile {
public:
    StreamFile() = default;
    ~StreamFile();
    StreamFile(const StreamFile&) = delete;
    StreamFile& operator=(const StreamFile&) = delete;

    // exclusive: the file must not exist yet (a temporary name in the data folder, locked
    // for as long as it is open); else it is truncated (a file of the player's choosing).
    bool Open(const std::string& path, bool exclusive, std::string& error);
    bool IsOpen() const { return handle_ != -1; }
    // Every byte or false; errno's text in LastError.
    bool Write(const char* bytes, size_t count);
    // Flushes to the disk, keeping the file open (and locked).
    bool Flush(std::string& error);
    // True when the file's name no longer leads to it (removed or replaced by another).
    bool Vanished() const;
    // Writes what this file holds to a new exclusive file at path, which it then is.
    bool WriteAgainAt(const std::string& path, std::string& error);
    // The file has been renamed to path (while open, so still locked).
    void Renamed(const std::string& path) { path_ = path; }
    // Flushes to the disk and closes.
    bool Close(std::string& error);
    const std::string& LastError() const { return lastError_; }
    const std::string& Path() const { return path_; }
    // What was written: the byte count and their HashBytes.
    uint64_t Size() const { return size_; }
    uint64_t Hash() const { return hash_; }
    // For a signal handler that completes the file: the descriptor, or -1.
    int Descriptor() const;

private:
    intptr_t handle_ = -1;
    std::string path_;
    std::string lastError_;
    uint64_t size_ = 0;
    uint64_t hash_ = FileHashStart;
};

}  // namespace zirk::store
