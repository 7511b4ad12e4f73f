#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zirk {

// A run of identical scripted frames.
struct ScriptRun {
    uint8_t Keys;     // player 0's key bits in each frame of the run
    bool Escape;      // the console delivers an Escape key event in each frame
    uint32_t Frames;  // at least 1
};

// The most frames a script may spell out: the frame limit of a run is 32 bits.
constexpr uint64_t MaxScriptFrames = 0xFFFFFFFFu;

struct KeyScript {
    std::vector<ScriptRun> Runs;
    uint64_t FrameCount = 0;  // frames of all runs together
};

struct KeyScriptParse {
    bool Ok = false;
    KeyScript Script;   // when Ok
    std::string Error;  // when not Ok: one line naming the script line and the token
};

// Text in double quotes that is safe in a one-line message: printable ASCII as it is,
// any other byte as \xHH, and more than 32 bytes cut short.
std::string QuotedForMessage(std::string_view text);

// Whitespace-separated tokens: HH (two hex digits, one frame), HH*N (N frames, N >= 1
// decimal), esc (one frame of no keys with an Escape event); '#' starts a comment that
// runs to the end of the line. Any bytes are accepted as input.
KeyScriptParse ParseKeyScript(std::string_view text);

}  // namespace zirk
