#pragma once
#include <cstddef>
#include <string>

namespace zirk {

// The file that --record writes: opened before the terminal is touched, written in the
// record's chunks, and reachable from a fatal signal's handler through its descriptor.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Creates or empties the file; false with one line in error when it cannot be written.
    bool Open(const char* path, std::string& error);
    int Descriptor() const { return descriptor_; }

    // A KeyRecord sink; context is the RecordFile.
    static bool Write(void* context, const char* bytes, size_t count);
    // Why the first write that failed failed; empty while none has.
    std::string FailureReason() const;

private:
    int descriptor_ = -1;
    int failure_ = 0;  // errno of the first failed write
};

}  // namespace zirk
