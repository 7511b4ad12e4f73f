#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zirk {

// One read of a captured terminal input stream: when it came and its bytes.
struct CapturedRead {
    uint64_t TimeMs;
    std::string Bytes;
};

// A capture log: the reply to the start-up queries, then the key reads that followed.
struct Capture {
    std::string DetectReply;
    std::vector<CapturedRead> Reads;
};

// Reads a log of lines "  seconds  bytes", bytes written with \e and \xNN escapes.
Capture LoadCapture(const std::string& name);

}  // namespace zirk
