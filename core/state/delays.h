#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;

// Indexed by Level - 500, levels 500..1000 (the entry for 1000 repeats 999's).
extern const uint8_t LockDelayTable[501];
extern const uint8_t LineClearTable[501];   // line-clear delay, and entry delay after cleared rows
extern const uint8_t EntryDelayTable[501];  // entry delay after a lock without cleared rows

void EnterActive(PlayerState& player);
void EnterLineClear(PlayerState& player);
void EnterEntryDelay(PlayerState& player, bool afterClearedRows);

}  // namespace zirk
