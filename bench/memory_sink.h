#pragma once
#include <cstddef>
#include <cstdint>

namespace zirk::bench {

// A file in memory to write frames into: a real write per frame, as on a terminal, with
// none of a terminal's own work. Counts what reached it.
class MemorySink {
public:
    MemorySink();
    ~MemorySink();
    MemorySink(const MemorySink&) = delete;
    MemorySink& operator=(const MemorySink&) = delete;

    int Descriptor() const { return descriptor_; }
    void Write(const char* bytes, size_t count);
    // Bytes that reached the file since the last call, whoever wrote them.
    uint64_t TakeBytesWritten();

private:
    int descriptor_;
    uint64_t lastOffset_ = 0;
};

}  // namespace zirk::bench
