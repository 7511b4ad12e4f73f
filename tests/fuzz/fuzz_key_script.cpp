// Any bytes into the simulator's key-script parser: no crash, and what it says must hold up.
// A script it accepts is written back out and parsed again to the same runs; a script it
// refuses gets one printable line that names the script line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script/key_script.h"

namespace {

// This aborts instead of using assert, so a broken rule still stops the fuzzer in a build that
// defines NDEBUG.
void Require(bool condition) {
    if (!condition) std::abort();
}

std::string Written(const zirk::KeyScript& script) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    if (script.HasSeed) {
        // The seed line as the record writes it: the identity in its one order of words.
        char line[zirk::SeedLineCapacity];
        text.append(line, zirk::FormatSeedLine(script.Identity(), line));
        text += '\n';
    }
    for (const zirk::ScriptRun& run : script.Runs) {
        if (run.Escape) {
            for (uint32_t frame = 0; frame < run.Frames; ++frame) {
                text += "esc:";
                text += hex[run.Keys >> 4];
                text += hex[run.Keys & 0xF];
                text += '\n';
            }
            continue;
        }
        text += hex[run.Keys >> 4];
        text += hex[run.Keys & 0xF];
        text += '*';
        text += std::to_string(run.Frames);
        text += ' ';
    }
    return text;
}

void CheckAccepted(const zirk::KeyScript& script) {
    uint64_t frames = 0;
    for (size_t i = 0; i < script.Runs.size(); ++i) {
        const zirk::ScriptRun& run = script.Runs[i];
        Require(run.Frames >= 1);
        if (i > 0) {
            const zirk::ScriptRun& before = script.Runs[i - 1];
            Require(before.Keys != run.Keys || before.Escape != run.Escape);
        }
        frames += run.Frames;
    }
    Require(frames == script.FrameCount);
    Require(frames <= zirk::MaxScriptFrames);

    const zirk::KeyScriptParse again = zirk::ParseKeyScript(Written(script));
    Require(again.Ok);
    Require(again.Script.FrameCount == script.FrameCount);
    Require(again.Script.HasSeed == script.HasSeed && again.Script.Seed == script.Seed);
    Require(!script.HasSeed || again.Script.Identity() == script.Identity());
    Require(again.Script.Runs.size() == script.Runs.size());
    for (size_t i = 0; i < script.Runs.size(); ++i) {
        Require(again.Script.Runs[i].Keys == script.Runs[i].Keys);
        Require(again.Script.Runs[i].Escape == script.Runs[i].Escape);
        Require(again.Script.Runs[i].Frames == script.Runs[i].Frames);
    }
}

void CheckRefused(const std::string& error) {
    Require(error.rfind("line ", 0) == 0);
    Require(error.size() < 400);
    // A byte of 0x80 or more fails whether char is signed or not: it is either below 0x20 or above
    // 0x7E.
    for (char c : error) Require(c >= 0x20 && c < 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zirk::KeyScriptParse parse = zirk::ParseKeyScript(text);
    if (parse.Ok) {
        CheckAccepted(parse.Script);
    } else {
        CheckRefused(parse.Error);
    }
    return 0;
}
