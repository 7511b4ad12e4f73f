/*
 * Does the store's file work on Windows: finding and making the data folder, then reading,
 * listing, writing, renaming and locking inside it. Paths are UTF-8 and are widened just before a
 * system call; a failure comes back as false, usually with words built from the system's error
 * code. Whole-file replacement writes a temporary beside the target and renames it over.
 * FolderLock and StreamFile keep a handle as an integer, -1 meaning none, and lock the same far
 * byte, so TakeIfFree fails on a file that an exclusive StreamFile still has open. A StreamFile
 * goes through Open, Write and Close, and Close is where a late write error shows.
 */
#include "platform/store/store_files.h"

#include <cstdio>
#include <cwchar>

#include "platform/store/win32_api.h"
#include "script/key_script.h"

namespace zirk::store {

const char PathSeparator = '\\';

namespace {

// The first call measures and the second fills. The byte count is passed, so no terminator is
// counted: a two-byte "é" gives a length of 1. Empty input returns early because the conversion
// treats a length of zero as an error.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// A source length of -1 means zero-terminated, and the count returned then includes the
// terminator. So 1 is an empty string and 0 a failure, and both give an empty result. The second
// call puts its final zero on the string's own terminator.
std::string Utf8(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string utf8(static_cast<size_t>(length - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// The system's own words for an error, on one line.
std::string Reason(DWORD error) {
    // A message that does not fit makes FormatMessageW return 0, and the number is then shown
    // instead. Inserts are ignored because no arguments are passed for placeholders such as %1.
    wchar_t text[256] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, 256, nullptr);
    std::string reason = length > 0 ? Utf8(text) : "error " + std::to_string(error);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
    return reason;
}

// The code is a parameter so that callers read it before the string work here, which may itself
// change the thread's last error.
std::string Failure(const char* what, const std::string& path, DWORD error) {
    return std::string(what) + " " + QuotedForMessage(path) + ": " + Reason(error);
}

// "C:\games\index" gives "C:\games", and a bare name gives ".". A file directly under the root
// gives an empty string, which still works once ReplaceWhole adds its separator.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Raised for each temporary name, so two names made by this process within one clock tick still
// differ.
unsigned TemporaryCounter = 0;

// Every file of the data folder: a reparse point (a link) in its place is opened as
// itself, never followed.
constexpr DWORD StoreFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
constexpr DWORD LockPollMilliseconds = 10;

// A lock on one byte far past any file's end: it keeps other lockers out without barring
// anyone from reading the file, which a lock on its bytes would on Windows.
bool LockFarByte(HANDLE file, bool wait) {
    OVERLAPPED beyond = {};
    // The high half alone puts the offset at 0x7FFFFFFF00000000. Windows allows locks past the end
    // of a file, and lockers exclude each other only while they agree on this byte.
    beyond.OffsetHigh = 0x7FFFFFFF;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY), 0, 1, 0, &beyond) != 0;
}

// File times count units of 100 nanoseconds, so a millisecond is 10000 of them and adding 5 ms
// adds 50000. The sum is made in 64 bits to carry from the low half into the high one. Fields are
// UTC, zero-padded and ordered from year to millisecond, so sorting stems as text sorts them by
// time.
std::string StemOf(FILETIME time, uint32_t plusMilliseconds) {
    ULARGE_INTEGER ticks;
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    ticks.QuadPart += static_cast<uint64_t>(plusMilliseconds) * 10000;
    time.dwLowDateTime = ticks.LowPart;
    time.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME utc;
    FileTimeToSystemTime(&time, &utc);
    char stem[64];
    std::snprintf(stem, sizeof stem, "%04u%02u%02u-%02u%02u%02u-%03u", utc.wYear, utc.wMonth, utc.wDay, utc.wHour,
                  utc.wMinute, utc.wSecond, utc.wMilliseconds);
    return stem;
}

}  // namespace

// ZIRK_DATA_DIR wins over LOCALAPPDATA, and an empty variable counts as unset. The folder is only
// named here; MakePrivateFolder creates it.
bool DataFolder(std::string& path, std::string& error) {
    const wchar_t* chosen = _wgetenv(L"ZIRK_DATA_DIR");
    if (chosen != nullptr && chosen[0] != 0) {
        path = Utf8(chosen);
        // "D:\x" and "\\server\x" pass. "D:x" does not, because it depends on the current folder
        // of drive D.
        const bool absolute = (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
                              path.starts_with("\\\\");
        if (!absolute) {
            error = "ZIRK_DATA_DIR must be an absolute path, not " + QuotedForMessage(path);
            return false;
        }
        return true;
    }
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || local[0] == 0) {
        error = "no folder for the games: LOCALAPPDATA is not set (set ZIRK_DATA_DIR)";
        return false;
    }
    path = Utf8(local) + "\\ZIRK";
    return true;
}

// Creates the folder and its missing parents from the top down: "C:\a\b" tries "C:\a" and then
// "C:\a\b", skipping the bare drive. The search starts at index 1 so that a leading separator does
// not yield an empty part.
bool MakePrivateFolder(const std::string& path, std::string& error, bool) {
    // A folder under the user's profile is the user's alone already.
    for (size_t slash = path.find_first_of("\\/", 1);; slash = path.find_first_of("\\/", slash + 1)) {
        const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        const bool drive = part.size() == 2 && part[1] == ':';
        // A parent may exist and still refuse creation with access denied, so that is no reason to
        // stop. If the part really is absent, a later step or the check after the loop fails.
        if (!part.empty() && !drive && !CreateDirectoryW(Wide(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED) {
            error = Failure("cannot make the folder", part, GetLastError());
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // "Already exists" is also the answer when a plain file has the name, so only the attributes
    // show that a usable folder is there.
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = Failure("cannot use the folder", path,
                        attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);
        return false;
    }
    return true;
}

// missing separates an absent file or folder from one that cannot be read; error is filled in both
// cases. After a failure partway, text holds what was read so far.
bool ReadWholeFile(const std::string& path, size_t limit, std::string& text, bool& missing, std::string& error) {
    missing = false;
    // Sharing writes and deletes lets others append to, rename or replace the file while it is
    // being read.
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, StoreFlags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        missing = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
        error = Failure("cannot read", path, GetLastError());
        return false;
    }
    text.clear();
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            error = Failure("cannot read", path, GetLastError());
            CloseHandle(file);
            return false;
        }
        if (got == 0) break;
        text.append(chunk, got);
        // Checked after each chunk, so memory use stays within one chunk of the limit. A file of
        // exactly limit bytes passes; with a limit of 100000, the second full chunk brings 131072
        // and fails.
        if (text.size() > limit) {
            error = Failure("cannot read", path, ERROR_FILE_TOO_LARGE);
            CloseHandle(file);
            return false;
        }
    }
    CloseHandle(file);
    return true;
}

// Adds to names without clearing it, in whatever order the file system gives. Skipping directories
// also drops "." and "..".
bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
        error = Failure("cannot list", folder, GetLastError());
        return false;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(Utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool SizeOfFile(const std::string& path, uint64_t& size, bool& missing) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    missing = false;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        missing = GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
        return false;
    }
    // The cast comes before the shift because a 32-bit value cannot be shifted by 32. A high half
    // of 1 and a low half of 0 make 4 GiB.
    size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    return true;
}

// Reads at most count bytes from offset, and fewer near the end: offset 90 and count 50 in a file
// of 100 bytes give 10. Starting at or past the end succeeds with empty text.
bool ReadPart(const std::string& path, uint64_t offset, size_t count, std::string& text) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, StoreFlags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    text.resize(count);
    DWORD got = 0;
    // With an explicit position, the end of the file is reported as an error rather than as a read
    // of zero bytes, so it is accepted here.
    const bool ok = ReadFile(file, text.data(), static_cast<DWORD>(count), &got, &at) || GetLastError() == ERROR_HANDLE_EOF;
    CloseHandle(file);
    text.resize(ok ? got : 0);
    return ok;
}

// CREATE_NEW refuses an existing name, so nothing is overwritten. The error is the bare reason, to
// which ReplaceWhole adds the path.
bool WriteNewFile(const std::string& path, const std::string& text, std::string& error) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, StoreFlags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return false;
    }
    DWORD written = 0;
    // Empty text skips the write and leaves written at 0, which matches its size. The flush puts
    // the bytes on disk before a caller renames the file into place.
    bool ok = (text.empty() || WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) &&
              written == text.size() && FlushFileBuffers(file);
    if (!ok) error = Reason(GetLastError() != 0 ? GetLastError() : ERROR_DISK_FULL);
    CloseHandle(file);
    // The handle does not share deletion, so the partial file can be removed only after it is
    // closed.
    if (!ok) DeleteFileW(Wide(path).c_str());
    return ok;
}

bool ReplaceWhole(const std::string& path, const std::string& text, std::string& error) {
    // The temporary sits in the target's own folder because this rename does not copy across
    // volumes.
    const std::string temporary = FolderOf(path) + "\\" + TemporaryName("index");
    if (!WriteNewFile(temporary, text, error)) {
        error = "cannot write " + QuotedForMessage(path) + ": " + error;
        return false;
    }
    if (!MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = Failure("cannot rename over", path, GetLastError());
        DeleteFileW(Wide(temporary).c_str());
        return false;
    }
    return true;
}

bool AppendOnce(const std::string& path, const std::string& text, std::string& error) {
    // FILE_APPEND_DATA alone: every write goes to the end as one piece.
    const HANDLE file = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, StoreFlags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Failure("cannot append to", path, GetLastError());
        return false;
    }
    DWORD written = 0;
    // A short write is reported, not continued, since a second write could land after another
    // process's record.
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    if (!ok) error = Failure("cannot append to", path, GetLastError() != 0 ? GetLastError() : ERROR_DISK_FULL);
    // A failed flush returns false although the text may already be in the file, so false does not
    // prove that nothing was added.
    if (ok && !FlushFileBuffers(file)) {
        error = Failure("cannot append to", path, GetLastError());
        ok = false;
    }
    CloseHandle(file);
    return ok;
}

// Without the replace flag, an existing target makes the move fail and both files stay as they
// were.
bool MoveNoReplace(const std::string& from, const std::string& to, std::string& error) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    error = Failure("cannot rename to", to, GetLastError());
    return false;
}

void RemoveFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

std::string TimeStem(uint32_t plusMilliseconds) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return StemOf(now, plusMilliseconds);
}

// If the file's times cannot be read, the present time stands in, so a stem always comes back.
std::string ModifiedStem(const std::string& path, uint32_t plusMilliseconds) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return TimeStem(plusMilliseconds);
    return StemOf(data.ftLastWriteTime, plusMilliseconds);
}

// Gives names of the form ".index-1234-0a1b2c3d-1.tmp". The process number separates running
// processes and the counter separates calls; the mixed part helps when a later process gets the
// same number and counts from 1 again.
std::string TemporaryName(const char* purpose) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const uint64_t mixed = store::HashBytes(FileHashStart, reinterpret_cast<const char*>(&counter), sizeof counter) ^
                           GetTickCount64() ^ (static_cast<uint64_t>(GetCurrentThreadId()) << 32);
    char part[9];
    // Folds the upper half, which holds the thread number, into the lower one, giving eight hex
    // digits and a terminator for the nine bytes.
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(mixed ^ (mixed >> 32)));
    return std::string(".") + purpose + "-" + std::to_string(GetCurrentProcessId()) + "-" + part + "-" +
           std::to_string(++TemporaryCounter) + ".tmp";
}

// Closing the handle drops the lock with it. The -1 keeps the destructor from closing the same
// handle twice.
void FolderLock::Release() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

FolderLock::~FolderLock() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FolderLock::Take(const std::string& lockPath, uint32_t waitMilliseconds, std::string& error,
                      void (*waiting)(void* context), void* context, uint32_t waitingAfter) {
    // Deletion is not shared: if the lock file could be removed while held, another process could
    // create a new one under the same name and lock that too.
    HANDLE file = CreateFileW(Wide(lockPath).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A file that may not be written can still be locked, since read access is enough for
        // LockFileEx.
        file = CreateFileW(Wide(lockPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, StoreFlags, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        error = Failure("cannot lock", lockPath, GetLastError());
        return false;
    }
    for (uint32_t waited = 0;; waited += LockPollMilliseconds) {
        if (LockFarByte(file, false)) break;
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
            error = Failure("cannot lock", lockPath, GetLastError());
            CloseHandle(file);
            return false;
        }
        // Tested after a try and before the sleep, so a wait of 0 still tries once, and a wait of
        // 25 tries at 0, 10, 20 and 30 ms.
        if (waited >= waitMilliseconds) {
            // Shows tenths, cut and not rounded: 2500 gives "2.5 s".
            error = "another zirk held " + QuotedForMessage(lockPath) + " for " + std::to_string(waitMilliseconds / 1000) +
                    "." + std::to_string(waitMilliseconds % 1000 / 100) + " s";
            CloseHandle(file);
            return false;
        }
        // waited grows in steps of 10, so waitingAfter has to be a multiple of 10 below the full
        // wait to be met. With 500, the callback runs after 50 sleeps.
        if (waiting != nullptr && waited == waitingAfter) waiting(context);
        Sleep(LockPollMilliseconds);
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return true;
}

// Neither waits nor creates the file. The lock belongs to the handle, so a holder in this same
// process also makes it fail.
bool FolderLock::TakeIfFree(const std::string& path) {
    const HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, StoreFlags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    if (!LockFarByte(file, false)) {
        CloseHandle(file);
        return false;
    }
    // The former lock is let go only once the new one is held, so a failed call leaves it in
    // place.
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = reinterpret_cast<intptr_t>(file);
    return true;
}

StreamFile::~StreamFile() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool StreamFile::Open(const std::string& path, bool exclusive, std::string& error) {
    // A game's own file is renamed while open, and read again if it is taken from it.
    const HANDLE file = CreateFileW(Wide(path).c_str(), exclusive ? GENERIC_READ | GENERIC_WRITE | DELETE : GENERIC_WRITE,
                                    FILE_SHARE_READ | (exclusive ? FILE_SHARE_DELETE : 0), nullptr,
                                    exclusive ? CREATE_NEW : CREATE_ALWAYS, exclusive ? StoreFlags : FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason(GetLastError());
        return false;
    }
    // Another process can lock the new file between its creation and this line. The file is then
    // removed and the open fails.
    if (exclusive && !LockFarByte(file, false)) {
        error = Reason(GetLastError());
        CloseHandle(file);
        DeleteFileW(Wide(path).c_str());
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    path_ = path;
    size_ = 0;
    hash_ = FileHashStart;
    lastError_.clear();
    return true;
}

bool StreamFile::Write(const char* bytes, size_t count) {
    if (handle_ == -1) return false;
    // Size and hash take in the whole request first, so they match the file only while Write
    // returns true.
    size_ += count;
    hash_ = HashBytes(hash_, bytes, count);
    while (count > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so large buffers go out in pieces of at most 256 MiB:
        // 600 MiB becomes 256, 256 and 88.
        const DWORD chunk = count > 0x10000000 ? 0x10000000 : static_cast<DWORD>(count);
        if (!WriteFile(reinterpret_cast<HANDLE>(handle_), bytes, chunk, &written, nullptr) || written == 0) {
            lastError_ = Reason(GetLastError() != 0 ? GetLastError() : ERROR_DISK_FULL);
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

bool StreamFile::Flush(std::string& error) {
    if (handle_ == -1) return false;
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(handle_))) {
        error = Reason(GetLastError());
        return false;
    }
    return true;
}

// The handle shows a deletion that waits for the file to be closed; the path check catches a name
// that is already gone or moved away.
bool StreamFile::Vanished() const {
    if (handle_ == -1) return false;
    FILE_STANDARD_INFO standard = {};
    if (GetFileInformationByHandleEx(reinterpret_cast<HANDLE>(handle_), FileStandardInfo, &standard, sizeof standard) &&
        standard.DeletePending) {
        return true;
    }
    return GetFileAttributesW(Wide(path_).c_str()) == INVALID_FILE_ATTRIBUTES;
}

// Saves the content under a new name after the old one was lost, reading it back through the
// handle that is still open. That needs the read access of an exclusive Open, and memory for the
// whole file.
bool StreamFile::WriteAgainAt(const std::string& path, std::string& error) {
    const HANDLE old = reinterpret_cast<HANDLE>(handle_);
    std::string text;
    char chunk[65536];
    for (uint64_t offset = 0;;) {
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(old, chunk, sizeof chunk, &got, &at) && GetLastError() != ERROR_HANDLE_EOF) {
            error = Reason(GetLastError());
            return false;
        }
        if (got == 0) break;
        text.append(chunk, got);
        offset += got;
    }
    StreamFile again;
    if (!again.Open(path, true, error)) return false;
    if (!again.Write(text.data(), text.size()) || !again.Flush(error)) {
        // Write leaves its reason in LastError and Flush in error, so an empty error points to
        // Write.
        if (error.empty()) error = again.LastError();
        again.Close(error);
        DeleteFileW(Wide(path).c_str());
        return false;
    }
    CloseHandle(old);
    // Takes over the new handle, already locked by Open, and clears it in again so that its
    // destructor does not close it. Size and hash stay, as the bytes are the same.
    handle_ = again.handle_;
    again.handle_ = -1;
    path_ = path;
    return true;
}

bool StreamFile::Close(std::string& error) {
    if (handle_ == -1) return true;
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);
    // Cleared first, so a second Close returns true and the destructor does nothing. When both
    // steps below fail, the flush error is the one reported.
    handle_ = -1;
    bool ok = true;
    if (!FlushFileBuffers(file)) {
        error = Reason(GetLastError());
        ok = false;
    }
    if (!CloseHandle(file) && ok) {
        error = Reason(GetLastError());
        ok = false;
    }
    return ok;
}

int StreamFile::Descriptor() const { return -1; }

}  // namespace zirk::store
