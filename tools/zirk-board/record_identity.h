#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "host/game_identity.h"
#include "host/practice.h"
#include "script/key_script.h"

namespace zirk::board {

// What a record says of the game it holds, before it is played: its identity (seed,
// practice settings, step mode), read from its seed line by the key-script reader. The one
// place the server asks for it.
struct RecordIdentity {
    KeyScript Script;       // the parsed record, to be played
    GameIdentity Game;      // its seed line's game (Stepped: never ranked)
    bool LastFrameEscape = false;
};

// False with the reason zirk-sim would give (one line) when the text is not a key script,
// its seed line is damaged, or it has no seed line.
bool ReadRecordIdentity(std::string_view record, RecordIdentity& identity, std::string& error);

// The board a ranked game of these settings goes to: "main", "practice-visible",
// "practice-from-500", "practice-visible-from-500".
std::string PracticeBoardName(const PracticeSettings& practice);

}  // namespace zirk::board
