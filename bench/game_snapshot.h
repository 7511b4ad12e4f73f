#pragma once
#include <cstdint>

#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"

namespace zirk::bench {

// Every global the frame reads or writes. The records point into each other only through
// the globals' own fixed addresses, so a copy put back into place is whole again.
struct GameSnapshot {
    PlayerState PlayerRecords[2];
    Playfield Fields[2];
    InputState Keys;
    ScreenBuffer Screen;
    DrawQueue Queue;
    ActorTable ActorSlots;
    uint32_t EffectRandom;
    uint32_t Frame;
    uint32_t Seed;

    static GameSnapshot Capture();
    void Restore() const;
};

}  // namespace zirk::bench
