#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace zirk {

// The file that --record writes, opened by its wide name before the console is touched
// and written unbuffered in the record's chunks: a chunk handed over is in the system's
// hands, even if the process is ended right after.
class ConsoleRecordFile {
public:
    ConsoleRecordFile() = default;
    ~ConsoleRecordFile();
    ConsoleRecordFile(const ConsoleRecordFile&) = delete;
    ConsoleRecordFile& operator=(const ConsoleRecordFile&) = delete;

    // Creates or empties the file; false with one line in error when it cannot be written.
    bool Open(const wchar_t* path, std::string& error);

    // A KeyRecord sink; context is the ConsoleRecordFile.
    static bool Write(void* context, const char* bytes, size_t count);
    // Why the first write that failed failed; empty while none has.
    std::string FailureReason() const;

private:
    std::FILE* file_ = nullptr;
    int failure_ = 0;  // errno of the first failed write
};

}  // namespace zirk
