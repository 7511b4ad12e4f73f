#pragma once
#include <cstdint>
#include <string>

namespace zirk {
struct InputState;
struct PlayerState;

// What a dump says of the run itself, beside the records (zirk-sim and the page fill it).
struct RunSummary {
    uint32_t Frames;    // frames run
    const char* Ended;  // "gameover", "escape", or null while still running
    uint32_t TickSeed;
    uint32_t FrameCounter;
    uint8_t Running;
};

// One line of JSON, no line break: the run, player 0's input entries and player 0's record
// with every field by its own name and the playfield row 0 first.
void AppendStateJson(std::string& out, const RunSummary& run, const InputState& input, const PlayerState& player);

}  // namespace zirk
