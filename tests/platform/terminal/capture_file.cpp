/*
 * Turns a text log of terminal input back into timed reads. LoadCapture takes the detect reply
 * from its own line, skips other lines until READY, and then makes one read from each non-empty
 * line up to END. ParseTimed splits a line into time and bytes, and Unescape restores the bytes.
 */
#include "capture_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zirk {
namespace {

// An escape cut short by the end of the text is kept as written.
std::string Unescape(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'e') {
            bytes += '\x1b';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            bytes += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// "   0.491 \e[97u" -> time and bytes.
CapturedRead ParseTimed(const std::string& line) {
    std::istringstream in(line);
    double seconds = 0;
    std::string escaped;
    in >> seconds >> escaped;
    // Adding 0.5 rounds to the nearest millisecond, so 0.491 gives 491 even if the product falls
    // just below.
    return {static_cast<uint64_t>(seconds * 1000.0 + 0.5), Unescape(escaped)};
}

}  // namespace

Capture LoadCapture(const std::string& name) {
    std::ifstream file(std::string(ZIRK_TERMINAL_CAPTURES) + "/" + name);
    EXPECT_TRUE(file.good()) << name;
    Capture capture;
    const std::string detectPrefix = "detect reply:";
    bool keys = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(detectPrefix, 0) == 0) {
            capture.DetectReply = ParseTimed(line.substr(detectPrefix.size())).Bytes;
        } else if (line == "READY") {
            keys = true;
        } else if (line == "END") {
            break;
        } else if (keys && !line.empty()) {
            capture.Reads.push_back(ParseTimed(line));
        }
    }
    return capture;
}

}  // namespace zirk
