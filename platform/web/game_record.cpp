/*
 * Run-length encodes the keys of successive frames into a fixed array and prints the runs as
 * script text.
 */
#include "platform/web/game_record.h"

namespace zirk {
namespace {

constexpr size_t TokensPerLine = 16;

void AppendHex(std::string& out, uint8_t value) {
    constexpr char Digits[] = "0123456789abcdef";
    out += Digits[value >> 4];
    out += Digits[value & 0xF];
}

}  // namespace

void GameRecord::Clear() {
    runCount_ = 0;
    frames_ = 0;
    cut_ = false;
}

void GameRecord::AddFrame(uint8_t keys, bool escape) {
    if (cut_) return;
    if (runCount_ > 0) {
        Run& last = runs_[runCount_ - 1];
        // A frame with Escape gets a run of its own, so its token needs no repeat count.
        if (!escape && !last.Escape && last.Keys == keys) {
            ++last.Frames;
            ++frames_;
            return;
        }
    }
    // Checked after the merge above, so a full array can still lengthen its last run. Once cut,
    // frames_ stays the exact number of frames held.
    if (runCount_ == RunCapacity) {
        cut_ = true;
        return;
    }
    runs_[runCount_++] = Run{keys, escape, 1};
    ++frames_;
}

void GameRecord::AppendScript(std::string& out, uint32_t seed) const {
    out += "# seed ";
    out += std::to_string(seed);
    if (cut_) out += ", cut short after " + std::to_string(frames_) + " frames";
    out += '\n';
    for (size_t i = 0; i < runCount_; ++i) {
        const Run& run = runs_[i];
        if (i > 0) out += i % TokensPerLine == 0 ? '\n' : ' ';
        if (run.Escape) {
            out += "esc";
            if (run.Keys != 0) {
                out += ':';
                AppendHex(out, run.Keys);
            }
            continue;
        }
        AppendHex(out, run.Keys);
        // Keys 0x05 held for three frames print as "05*3", for one frame as "05".
        if (run.Frames > 1) out += '*' + std::to_string(run.Frames);
    }
    out += '\n';
}

}  // namespace zirk
