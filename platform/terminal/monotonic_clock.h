/*
 * Reads the system's monotonic clock, which setting the wall clock does not move, as nanoseconds
 * or as milliseconds rounded down from them.
 */
#pragma once
#include <cstdint>
#include <ctime>

namespace zirk {

constexpr int64_t NanosecondsPerSecond = 1000000000;
constexpr int64_t NanosecondsPerMillisecond = 1000000;

inline int64_t MonotonicNs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

inline uint64_t MonotonicMs() { return static_cast<uint64_t>(MonotonicNs() / NanosecondsPerMillisecond); }

}  // namespace zirk
