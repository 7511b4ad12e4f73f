/*
 * Plays headless games and writes the keys of each frame as record text. AutoplayedRecord and
 * RandomRecord collect the keys in a frame hook while RunGame runs, then pass them to Written;
 * QuietRecord writes the same form without playing. The played games reset the game's globals
 * before and after, so that none leaks into the next.
 */
#include "tests/tools/zirk-board/board_records.h"

#include <cstdio>
#include <vector>

#include "state/game_records.h"
#include "host/main_loop.h"
#include "host/practice.h"
#include "platform/headless/headless_host.h"
#include "tests/support/autoplayer.h"

namespace zirk::testing {
namespace {

std::string Written(uint32_t seed, const std::string& rest, const std::vector<uint8_t>& frames) {
    std::string text = "# seed " + std::to_string(seed) + rest + "\n";
    for (size_t i = 0; i < frames.size();) {
        // Equal neighbours become one token with a count: frames 00 00 00 04 are written "00*3
        // 04".
        size_t run = 1;
        while (i + run < frames.size() && frames[i + run] == frames[i]) ++run;
        char token[16];
        std::snprintf(token, sizeof token, "%02x", frames[i]);
        text += token;
        if (run > 1) text += "*" + std::to_string(run);
        // A line ends only when a token stops exactly on a multiple of 16 frames; a run from frame
        // 10 to 20 passes 16 without a break.
        text += (i + run) % 16 == 0 ? "\n" : " ";
        i += run;
    }
    if (!text.empty() && text.back() == ' ') text.back() = '\n';
    return text;
}

}  // namespace

std::string AutoplayedRecord(uint32_t seed, uint32_t maxFrames, const std::string& rest) {
    PracticeSettings practice;
    const std::string practiceWord = ", practice ";
    if (rest.starts_with(practiceWord)) {
        std::string error;
        ParsePracticeWords(rest.substr(practiceWord.size()), practice, error);
    }
    Autoplayer autoplayer(seed);
    std::vector<uint8_t> frames;
    auto hook = [&](HeadlessHost& host, uint32_t) {
        // The byte given to the host is the byte stored, so the record holds what was played.
        host.Keys[0] = autoplayer.NextKeys(Players[0]);
        frames.push_back(host.Keys[0]);
    };
    ResetGameGlobals();
    HeadlessHost host(seed, {});
    host.SetPractice(practice);
    host.SetFrameHook(hook);
    RunGame(host, maxFrames);
    ResetGameGlobals();
    return Written(seed, rest, frames);
}

std::string RandomRecord(uint32_t seed, uint32_t maxFrames) {
    std::vector<uint8_t> frames;
    auto hook = [&](HeadlessHost& host, uint32_t) { frames.push_back(host.Keys[0]); };
    ResetGameGlobals();
    HeadlessHost host(seed, RandomKeyScript(seed, maxFrames));
    host.SetFrameHook(hook);
    RunGame(host, maxFrames);
    ResetGameGlobals();
    return Written(seed, "", frames);
}

std::string QuietRecord(uint32_t seed, uint32_t frames, const std::string& rest) {
    return "# seed " + std::to_string(seed) + rest + "\n00*" + std::to_string(frames) + "\n";
}

}  // namespace zirk::testing
