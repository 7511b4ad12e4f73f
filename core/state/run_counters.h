#pragma once
#include <cstdint>

namespace zirk {

// The two run counters: zero at program start and after ResetGameGlobals, not touched by
// InitPlayer.

// Milliseconds from the host's clock (ConsoleHost::GetTickCount), taken once by StartGame.
// InitPlayer copies it into every player's RandomSeed, so the rebuild on player 0's first
// frame deals the same pieces. Nothing else in the core reads it.
extern uint32_t TickSeed;
// Frames since start, raised by 1 by RunFrame right after each frame wait; wraps modulo 2^32.
// In the core only the effects read it (EffectRandom, UpdateFirework's colour), never the rules.
extern uint32_t FrameCounter;

}  // namespace zirk
