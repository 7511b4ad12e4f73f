#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "state/clock.h"
#include "state/player_state.h"
#include "host/game_identity.h"

namespace zirk {

// How a kept game ended.
enum class GameEnding : uint8_t {
    TopOut,    // the game over of a top-out
    Finished,  // the game over after level 999
    Escape,    // the player's Escape
    Stopped,   // the game was stopped from outside: a signal, the console's close
};

// One kept game's results: the values its report shows, and where its file is. A section
// time of zero is a section the game never closed (none takes no time).
struct GameResult {
    std::string When;     // "2026-12-19T05:30:12.345Z", when the game ended (UTC)
    std::string File;     // the game's file name in the games folder, made by the game
    uint32_t Seed = 0;
    uint32_t Frames = 0;  // frames played
    GameEnding End = GameEnding::TopOut;
    // The setting's words as the game's identity makes them (SettingWords: "practice
    // visible from 500"); empty for the default game. Results are ranked and compared
    // within one setting only.
    std::string Setting;
    uint16_t Grade = 0;
    uint16_t Level = 0;
    uint32_t Score = 0;
    GameClock Clock = {0, 0, 0};
    uint8_t Medals[Medal::Count] = {};
    GameClock Sections[SectionCount] = {};
    // The game file as it was kept, to know it again: its size and HashBytes (FNV-1a, 64
    // bits). A line without them (the page's, an older index) has HasFileCheck false.
    bool HasFileCheck = false;
    uint64_t FileSize = 0;
    uint64_t FileHash = 0;
};

// The results in a player's record after its last frame, in the game of that identity.
GameResult ResultOfPlayer(const PlayerState& player, GameEnding end, const GameIdentity& identity, uint32_t frames);
// The identity a result was played with: its seed and its setting.
GameIdentity IdentityOf(const GameResult& result);

// A section the result closed (its time is not zero).
bool SectionClosed(const GameResult& result, int section);

// The ending's word in the index ("topout", "finished", "escape", "stopped"), and back.
const char* EndingName(GameEnding end);
bool ParseEndingName(std::string_view name, GameEnding& end);

// How a game ended, from the main loop's outcome and whether its last frame had an Escape.
GameEnding EndingOf(const PlayerState& player, bool gameOver, bool escapeInLastFrame);

}  // namespace zirk

// A result's index line and its file's name have headers of their own; every user of
// results needs them, so they come with it.
#include "results/game_file_name.h"  // IWYU pragma: export
#include "results/result_line.h"     // IWYU pragma: export
