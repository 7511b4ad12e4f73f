#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/game_identity.h"

namespace zirk {

// A run of identical scripted frames.
struct ScriptRun {
    uint8_t Keys;     // player 0's key bits in each frame of the run
    bool Escape;      // the console delivers an Escape key event in each frame
    uint32_t Frames;  // at least 1
};

// The most frames a script may spell out: the frame limit of a run is 32 bits.
constexpr uint64_t MaxScriptFrames = 0xFFFFFFFFu;
// The most script text read: 8 MiB. A 40-minute game written one token per frame is about
// 440 KB, so this holds such a game 19 times over, and bounds the runs kept (at most one
// per three bytes) to about 22 MB.
constexpr uint64_t MaxScriptBytes = 8u << 20;

struct KeyScript {
    std::vector<ScriptRun> Runs;
    uint64_t FrameCount = 0;  // frames of all runs together
    // From a first line that is a comment starting "# seed N" (N then the line's end, or a
    // comma and any text): the tick seed the script was recorded with.
    bool HasSeed = false;
    uint32_t Seed = 0;
    // From the same line's words after its comma, "practice visible from 500 stepped", in
    // any order: the settings the game was played with, and whether it was stepped. None
    // without them.
    PracticeSettings Practice;
    bool Stepped = false;

    // The game the script's seed line names: this is the one place a seed line is read.
    GameIdentity Identity() const { return GameIdentity{Seed, Practice, Stepped}; }
};

// A number as the command lines and the seed line write it: decimal, or hexadecimal
// after 0x; no sign, no spaces, at most 4294967295.
bool ParseWholeNumber(std::string_view text, uint32_t& number);

struct KeyScriptParse {
    bool Ok = false;
    KeyScript Script;   // when Ok
    std::string Error;  // when not Ok: one line naming the script line and the token
};

// Text in double quotes that is safe in a one-line message: printable ASCII as it is,
// any other byte as \xHH, and more than 32 bytes cut short.
std::string QuotedForMessage(std::string_view text);
// The same, never cut short: for a file's name, which the player must be able to find.
std::string QuotedPathForMessage(std::string_view path);

// Parses a key script handed over in pieces of any size, as it is read. A bad token is
// refused as soon as it is known to be bad and enough of it is seen to name it, so endless
// input ends at its first bad token or at MaxScriptBytes.
//
// Whitespace-separated tokens: HH (two hex digits, one frame), HH*N (N frames, N >= 1
// decimal), esc (one frame of no keys with an Escape event), esc:HH (the same with the key
// bits HH); '#' starts a comment that runs to the end of the line. Any bytes are accepted.
class KeyScriptParser {
public:
    // False once the script is refused; the rest of the input then need not be read.
    bool Feed(std::string_view bytes);
    // Ends the last token; the result, whole or refused.
    KeyScriptParse Finish();

private:
    static constexpr size_t KeptTokenBytes = 33;  // enough to quote a token cut short

    enum class Verdict : uint8_t { Undecided, BadToken, BadRepeat };

    void Byte(char c);
    void TokenByte(char c);
    void EndToken();
    void Fail(const std::string& problem);
    void SeedLineByte(char c);
    void EndSeedLine();
    bool ReadSeedLineRest(std::string_view rest);
    void FailSeedLine(const char* expected);
    std::string_view KeptToken() const { return {token_, tokenKept_}; }

    KeyScript script_;
    std::string error_;
    bool failed_ = false;
    uint64_t bytesSeen_ = 0;
    uint64_t line_ = 1;
    bool inComment_ = false;
    // The comment that opens line 1, kept as far as a seed line with its practice words
    // can reach.
    static constexpr size_t SeedLineBytes = 96;
    bool inSeedLine_ = false;
    bool tokenOnFirstLine_ = false;
    char seedLine_[SeedLineBytes] = {};
    size_t seedLineLength_ = 0;

    // The token being read: its first bytes for the message, and what is known of it.
    char token_[KeptTokenBytes] = {};
    size_t tokenKept_ = 0;
    uint64_t tokenLength_ = 0;
    bool escPrefix_ = false;  // the bytes so far can begin esc or esc:HH
    uint8_t escKeys_ = 0;
    bool hexForm_ = false;    // the bytes so far can begin HH or HH*N
    uint8_t keys_ = 0;
    uint64_t repeat_ = 0;
    Verdict verdict_ = Verdict::Undecided;
};

// The whole text through KeyScriptParser.
KeyScriptParse ParseKeyScript(std::string_view text);

}  // namespace zirk
