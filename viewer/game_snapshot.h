#pragma once
#include <cstdint>

#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"

namespace zirk {

// Every record a frame of the game reads or writes, copied whole. The records point into
// each other (a player's Field, the draw queue's list and players, the actors' routines and
// sprites) only at the globals' own fixed addresses, so a copy put back is whole again in
// the same process.
//
// Running and BlockingInput are left out on purpose: they are the watching program's, not
// the game's. A stop signal may clear Running at any moment, and putting back a 1 taken
// earlier would lose it; a replay's end is a frame number known from its script, so the
// game never needs Running to say where it ends.
struct GameSnapshot {
    PlayerState PlayerRecords[2];
    Playfield Fields[2];
    InputState Keys;
    uint32_t Seed;   // TickSeed
    uint32_t Frame;  // FrameCounter
    DrawQueue Queue;
    ActorTable ActorSlots;
    uint32_t EffectRandom;
    ScreenBuffer Screen;

    void Capture();
    void Restore() const;
};

}  // namespace zirk
