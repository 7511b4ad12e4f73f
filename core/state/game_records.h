#pragma once
#include <cstdint>

#include "state/actor_slots.h"
#include "state/draw_requests.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "state/screen_cells.h"

namespace zirk {

// Every mutable record of the game, as one value: a snapshot is a copy of it, putting one
// back an assignment, a new game `Records = GameRecords{}`. All zero at program start. The
// records point into each other (a player's Field, the draw queue's list and players, the
// actors' routines and sprites) only at the one instance's fixed addresses, so a copy put
// back is whole again in the same process. Running, BlockingInput and Paused are the
// program's, not the game's, and stay outside (host/running.h).
//
// It lives in the lowest layer, with every record's type, so that each layer reaches its
// records by name with no include pointing up and no link to a layer above it.
struct GameRecords {
    PlayerState Players[2];
    Playfield Playfields[2];
    InputState Input;
    // Milliseconds from the host's clock (ConsoleHost::GetTickCount), taken once by
    // StartGame. InitPlayer copies it into every player's RandomSeed, so the rebuild on
    // player 0's first frame deals the same pieces. Nothing else in the core reads it.
    uint32_t TickSeed;
    // Frames since start, raised by 1 by RunFrame right after each frame wait; wraps modulo
    // 2^32. In the core only the effects read it (EffectRandom, UpdateFirework's colour),
    // never the rules. Neither counter is touched by InitPlayer.
    uint32_t FrameCounter;
    DrawQueue Draws;
    ActorTable Actors;
    // State of the effect random stream, written only by EffectRandom, which mixes in
    // FrameCounter. Never seeded from TickSeed and never read by the rules, so the effects
    // cannot change the game.
    uint32_t EffectRandomState;
    ScreenBuffer GameScreen;
};

// The game's one instance, made at start and alive for the whole run; the core has no other
// writable global (CTest: CoreRecords.NoWritableGlobalOutsideTheRecords).
extern GameRecords Records;

// Each record by its own name, bound at compile time to its place in Records: the same
// address the compiler would use for a global of its own, so the game's code reads as before
// and costs the same.
inline constexpr PlayerState (&Players)[2] = Records.Players;
inline constexpr Playfield (&Playfields)[2] = Records.Playfields;
inline constexpr InputState& Input = Records.Input;
inline constexpr uint32_t& TickSeed = Records.TickSeed;
inline constexpr uint32_t& FrameCounter = Records.FrameCounter;
inline constexpr DrawQueue& Draws = Records.Draws;
inline constexpr ActorTable& Actors = Records.Actors;
inline constexpr uint32_t& EffectRandomState = Records.EffectRandomState;
inline constexpr ScreenBuffer& GameScreen = Records.GameScreen;

}  // namespace zirk
