#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/practice.h"

namespace zirk {

// Which game a game is: the tick seed it started from and the practice settings it was
// played with, and whether any of it was played in step mode (which changes nothing in
// play, but keeps it out of the real game's table). One value, made once at each game's
// start and handed to its record, its keeper, its results and the page: nothing learns it
// again from the text the record wrote.
struct GameIdentity {
    GameIdentity() = default;
    GameIdentity(uint32_t seed, PracticeSettings practice = {}, bool stepped = false)
        : Seed(seed), Practice(practice), Stepped(stepped) {}

    uint32_t Seed = 0;
    PracticeSettings Practice;
    bool Stepped = false;

    bool operator==(const GameIdentity&) const = default;
};

// The words after a seed line's comma that name the setting, in their one order:
// "practice", "visible", "from L", "stepped" ("practice visible from 500 stepped");
// empty for the default game. Results are ranked within one setting, so one setting has
// one spelling. Fits with its terminating zero; no allocation.
constexpr size_t SettingWordsCapacity = 48;
size_t FormatSettingWords(const GameIdentity& identity, char (&words)[SettingWordsCapacity]);
std::string SettingWords(const GameIdentity& identity);

// The record's first line without its line break: "# seed N" and, for any setting, a
// comma and the setting's words.
constexpr size_t SeedLineCapacity = 80;
size_t FormatSeedLine(const GameIdentity& identity, char (&line)[SeedLineCapacity]);

// Reads setting words, in any order, each at most once ("visible" and "from L" only with
// "practice"). Empty text is the default game. False with the problem in error, one line.
bool ParseSettingWords(std::string_view words, PracticeSettings& practice, bool& stepped, std::string& error);

}  // namespace zirk
