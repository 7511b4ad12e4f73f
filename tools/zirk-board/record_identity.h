#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/practice.h"
#include "script/key_script.h"

namespace zirk::board {

// What a record says of the game it holds, before it is played: its seed, its practice
// settings and whether it was played in step mode, read from its seed line. The one place
// the server reads a seed line, so that a change of how the game names its identity is a
// change here alone.
struct RecordIdentity {
    KeyScript Script;       // the parsed record, to be played
    bool Stepped = false;   // the seed line's word "stepped"
    bool LastFrameEscape = false;
};

// False with the reason zirk-sim would give (one line) when the text is not a key script,
// its seed line is damaged, or it has no seed line.
bool ReadRecordIdentity(std::string_view record, RecordIdentity& identity, std::string& error);

// The practice words in their canonical order ("practice visible from 500"), "" for the
// real game: the result's "setting".
std::string CanonicalSetting(const PracticeSettings& practice);

// The board a ranked game of these settings goes to: "main", "practice-visible",
// "practice-from-500", "practice-visible-from-500".
std::string PracticeBoardName(const PracticeSettings& practice);

}  // namespace zirk::board
