/*
 * Copies the game's global records into the snapshot and back. The two lists must stay matched: a
 * record captured but not restored would keep its later value after a backward seek, and the
 * frames run from there could differ.
 */
#include "viewer/game_snapshot.h"

#include "state/run_counters.h"

namespace zirk {

void GameSnapshot::Capture() {
    PlayerRecords[0] = Players[0];
    PlayerRecords[1] = Players[1];
    Fields[0] = Playfields[0];
    Fields[1] = Playfields[1];
    Keys = Input;
    Seed = TickSeed;
    Frame = FrameCounter;
    Queue = Draws;
    ActorSlots = Actors;
    EffectRandom = EffectRandomState;
    Screen = GameScreen;
}

void GameSnapshot::Restore() const {
    Players[0] = PlayerRecords[0];
    Players[1] = PlayerRecords[1];
    Playfields[0] = Fields[0];
    Playfields[1] = Fields[1];
    Input = Keys;
    TickSeed = Seed;
    FrameCounter = Frame;
    Draws = Queue;
    Actors = ActorSlots;
    EffectRandomState = EffectRandom;
    GameScreen = Screen;
}

}  // namespace zirk
