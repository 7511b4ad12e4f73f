#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "state/clock.h"
#include "state/player_state.h"
#include "host/practice.h"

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
    // The words after the comma of the seed line ("practice visible from 500"); empty for
    // the default game. Results are ranked and compared within one setting only.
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

// The results in a player's record after its last frame.
GameResult ResultOfPlayer(const PlayerState& player, GameEnding end, uint32_t seed, uint32_t frames,
                          std::string_view setting);

// A section the result closed (its time is not zero).
bool SectionClosed(const GameResult& result, int section);

// The practice words after the first comma of a seed line ("# seed 12, practice from 500"),
// one space between words; empty when there is no comma or the text after it is a comment.
std::string SettingOfSeedLine(std::string_view firstLine);
// The same into words, whose room is reused: no allocation while it suffices.
void SettingOfSeedLine(std::string_view firstLine, std::string& words);
// The setting a game with these practice settings is ranked under, as its seed line says it.
std::string SettingOfPractice(const PracticeSettings& practice);

const char* EndingName(GameEnding end);

// One line of the results index, without its line break:
//   zirk1 WHEN FILE seed=N frames=N end=WORD grade=G level=N score=N time=MM:SS:HH
//   medals=DDDDDD sections=T,T,...,T setting=WORDS [size=N hash=16HEX]
// (one line; a section not closed is "-", the default game's setting "-", a practice
// setting's words joined by '_'; the file's size and hash when HasFileCheck).
std::string FormatResultLine(const GameResult& result);
// Reads a line made by FormatResultLine back, exactly; false for anything else.
bool ParseResultLine(std::string_view line, GameResult& result);

// A name the games folder may hold: made by the game itself (digits, '-', ".keys"), so
// that no name read from a file or a command line can point outside the folder.
bool IsGameFileName(std::string_view name);
// The time a game file's name holds, as When writes it ("" for a name that is not a game's).
std::string WhenOfFileName(std::string_view name);

// How a game ended, from the main loop's outcome and whether its last frame had an Escape.
GameEnding EndingOf(const PlayerState& player, bool gameOver, bool escapeInLastFrame);

}  // namespace zirk
