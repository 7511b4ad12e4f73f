/*
 * Counts bytes by how far the file offset has moved, so writes through a duplicate of the
 * descriptor count too.
 */
#include "bench/memory_sink.h"

#include <sys/mman.h>
#include <unistd.h>

namespace zirk::bench {

namespace {
constexpr off_t RewindAfter = off_t{64} << 20;  // keeps the file small over long runs
}

MemorySink::MemorySink() : descriptor_(memfd_create("zirk-bench-output", 0)) {}

MemorySink::~MemorySink() { close(descriptor_); }

void MemorySink::Write(const char* bytes, size_t count) {
    while (count > 0) {
        // A write may take only part of the bytes; the loop sends the rest.
        const ssize_t written = write(descriptor_, bytes, count);
        if (written <= 0) return;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

uint64_t MemorySink::TakeBytesWritten() {
    const off_t offset = lseek(descriptor_, 0, SEEK_CUR);
    const uint64_t bytes = static_cast<uint64_t>(offset) - lastOffset_;
    lastOffset_ = static_cast<uint64_t>(offset);
    if (offset > RewindAfter) {
        ftruncate(descriptor_, 0);
        // Truncating does not move the offset, so it is rewound separately.
        lseek(descriptor_, 0, SEEK_SET);
        lastOffset_ = 0;
    }
    return bytes;
}

}  // namespace zirk::bench
