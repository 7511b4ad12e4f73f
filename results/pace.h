#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "state/player_state.h"

namespace zirk {

// A game's clock at each level it reached: what the panel's pace compares, this game's
// against the best game's. A game's level can leap (a clear of four from 98 to 102), so the
// entry of a level is the clock at which the game first stood at that level or above.
struct LevelClocks {
    bool Any = false;    // at least the start level is known
    uint16_t First = 0;  // the level the game started at (a practice game's start level)
    uint16_t Last = 0;   // the highest level reached, First..LevelCap
    // Frames on the clock, Frames[level - First] for First..Last; never decreasing.
    uint32_t Frames[LevelCap + 1] = {};

    void Clear() { Any = false; }
    // The clock at a level, false for one the game never reached (or started past).
    bool At(uint16_t level, uint32_t& frames) const;
    // The record after a frame of a live game: a level newly reached takes the clock now.
    // A new game (its level or clock lower than before) starts the table again. Reads
    // only the record and allocates nothing, so it runs after every frame.
    void Observe(const PlayerState& player);

    // A table without a level, to compare with nothing.
    static const LevelClocks& None();
};

// The same levels at the same clocks: the same game, as far as pace goes.
bool SamePace(const LevelClocks& a, const LevelClocks& b);
// part (a game's pace as far as it is known) matches whole at every level it holds.
bool SamePaceSoFar(const LevelClocks& part, const LevelClocks& whole);

// A pace as kept beside the results index, one line without its line break:
//   zirk-pace1 FILE first=N frames=D,D,...,D
// the frames of the first level, then for each later level its frames since the one before
// (a level reached in the same frame is 0), so a game to 999 takes a few kilobytes.
std::string FormatPaceLine(std::string_view file, const LevelClocks& clocks);
// Reads a line FormatPaceLine made back; false for anything else (then clocks is unchanged).
bool ParsePaceLine(std::string_view line, std::string& file, LevelClocks& clocks);

// This game's pace against the best game's in one section, in frames (negative: ahead):
// for the section under way the clocks at the last level this game reached, for a closed
// section at the level that closed it. False where there is nothing to compare: a later
// section, one this game started past, a level the best game never reached.
bool PaceSplit(const PlayerState& player, const LevelClocks& own, const LevelClocks& best, int section,
               int32_t& frames);

}  // namespace zirk
