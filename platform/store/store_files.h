#pragma once
// The file operations the kept games need, one implementation per system
// (store_files_posix.cpp, store_files_windows.cpp). Paths are UTF-8. Every failure comes
// back as false with one line in error naming the file and the system's reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zirk::store {

extern const char PathSeparator;

// The player's data folder: ZIRK_DATA_DIR when set, else the system's place for a user's
// data ($XDG_DATA_HOME/zirk, ~/.local/share/zirk; %LOCALAPPDATA%\ZIRK).
bool DataFolder(std::string& path, std::string& error);

// Makes the folder and its missing parents, readable by the user alone where the system
// has modes; a folder that is already there is left as it is.
bool MakePrivateFolder(const std::string& path, std::string& error);

// The whole file, at most limit bytes (more is an error); missing says the file is not there.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& text, bool& missing, std::string& error);

// The names of the regular files in a folder.
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error);

// Writes text to a new file beside path, flushes it to the disk and renames it over path:
// a reader sees the old file or the new one, whole.
bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error);

// Appends text to the file (made if missing) in one write, which two writers cannot
// interleave; a write cut short is an error.
bool AppendOnce(const std::string& path, const std::string& text, std::string& error);

// Renames a file to a name that is not taken; false when to exists.
bool MoveNoReplace(const std::string& from, const std::string& to, std::string& error);
void RemoveFile(const std::string& path);

// The time now, UTC, as a game file's stem: "YYYYMMDD-HHMMSS-mmm", and plus milliseconds.
std::string TimeStem(uint32_t plusMilliseconds = 0);

// Temporary files of processes that have ended (a game killed before it was kept) are
// removed: true for a name this process may remove.
bool IsStaleTemporary(const std::string& name);
// A temporary name of this process, unique within it.
std::string TemporaryName(const char* purpose);

// Holds an exclusive lock on a lock file for as long as it lives: one process at a time
// changes the results index.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Take(const std::string& lockPath, std::string& error);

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

    // exclusive: the file must not exist yet (a temporary name); else it is truncated.
    bool Open(const std::string& path, bool exclusive, std::string& error);
    bool IsOpen() const { return handle_ != -1; }
    // Every byte or false; errno's text in LastError.
    bool Write(const char* bytes, size_t count);
    // Flushes to the disk and closes.
    bool Close(std::string& error);
    const std::string& LastError() const { return lastError_; }
    const std::string& Path() const { return path_; }
    // For a signal handler that completes the file: the descriptor, or -1.
    int Descriptor() const;

private:
    intptr_t handle_ = -1;
    std::string path_;
    std::string lastError_;
};

}  // namespace zirk::store
