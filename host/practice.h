#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zirk {

// The practice settings a game may be played with; with neither, it is the real game.
// The player chooses them before the game (--practice, the seed line of a record); they go
// into player 0's record when it is made and never change during the game.
struct PracticeSettings {
    bool Visible = false;    // the stack never fades: player 0 plays without Invisible
    uint16_t FromLevel = 0;  // 0, or the section start 100..900 the game begins at

    bool Any() const { return Visible || FromLevel != 0; }
    bool operator==(const PracticeSettings&) const = default;
};

// Player 0's ModeFlags under the settings.
uint16_t PlayerZeroModeFlagsFor(const PracticeSettings& practice);

// The settings as words, the way a record's seed line and the homes' titles write them:
// "visible", "from 500", "visible from 500"; empty for none. Fits in the capacity with its
// terminating zero; no allocation.
constexpr size_t PracticeWordsCapacity = 24;
size_t FormatPracticeWords(const PracticeSettings& practice, char (&words)[PracticeWordsCapacity]);
// The word that opens a seed line's practice words, after its comma: "practice".
constexpr std::string_view PracticeWord = "practice";

// Reads the words FormatPracticeWords writes, separated by spaces or tabs, each setting at
// most once and at least one of them. False with the problem in error, one line.
bool ParsePracticeWords(std::string_view words, PracticeSettings& practice, std::string& error);

// Reads the command line's form: "visible", "from=L" or both joined by a comma, in either
// order. False with the problem in error, one line.
bool ParsePracticeOption(std::string_view text, PracticeSettings& practice, std::string& error);

}  // namespace zirk
