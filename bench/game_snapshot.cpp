/*
 * Copies the game's globals into a snapshot and back. Capture and Restore must cover the same
 * globals, since one missing from either would not return to its captured value.
 */
#include "bench/game_snapshot.h"

#include "state/run_counters.h"

namespace zirk::bench {

GameSnapshot GameSnapshot::Capture() {
    GameSnapshot snapshot;
    snapshot.PlayerRecords[0] = Players[0];
    snapshot.PlayerRecords[1] = Players[1];
    snapshot.Fields[0] = Playfields[0];
    snapshot.Fields[1] = Playfields[1];
    snapshot.Keys = Input;
    snapshot.Screen = GameScreen;
    snapshot.Queue = Draws;
    snapshot.ActorSlots = Actors;
    snapshot.EffectRandom = EffectRandomState;
    snapshot.Frame = FrameCounter;
    snapshot.Seed = TickSeed;
    return snapshot;
}

// Copies out of the snapshot without changing it, so one snapshot can be restored before every
// frame.
void GameSnapshot::Restore() const {
    Players[0] = PlayerRecords[0];
    Players[1] = PlayerRecords[1];
    Playfields[0] = Fields[0];
    Playfields[1] = Fields[1];
    Input = Keys;
    GameScreen = Screen;
    Draws = Queue;
    Actors = ActorSlots;
    EffectRandomState = EffectRandom;
    FrameCounter = Frame;
    TickSeed = Seed;
}

}  // namespace zirk::bench
