/*
 * Plays a headless game from a fixed seed and copies the global Records at the start of a chosen
 * frame. Each scenario gives PlayUntil a callback that watches the phase of player 0 and may edit
 * the live field, so the game itself runs on over the edit. ActorsInUse counts in the global
 * Actors table, not in a returned copy.
 */
#include "bench/scenarios.h"

#include <functional>

#include "platform/headless/headless_host.h"
#include "host/main_loop.h"
#include "host/running.h"
#include "render/effects.h"

namespace zirk::bench {

namespace {

constexpr uint32_t ScenarioFrameLimit = 1000;
constexpr uint16_t VisibleFade = 300;  // a freshly locked block's fade time
constexpr int BusyRows = 14;
constexpr int ThrownRows = 4;

// Plays from the scenario seed with no keys; `atFrameStart` sees the finished state of each
// frame and returns true to take it.
GameRecords PlayUntil(const std::function<bool(uint32_t frame)>& atFrameStart) {
    // Without the reset, records of a game played earlier in the process would leak into this one.
    ResetGameGlobals();
    GameRecords taken{};
    bool done = false;
    HeadlessHost host(ScenarioSeed, {});
    auto take = [&](HeadlessHost&, uint32_t frame) {
        // Frame 1 has no finished frame before it, and after the copy the callback must not run
        // again.
        if (done || frame == 1) return;
        if (atFrameStart(frame)) {
            taken = Records;
            done = true;
            Running = 0;
        }
    };
    host.SetFrameHook(take);
    RunGame(host, ScenarioFrameLimit);
    // Still value-initialised if the callback accepted no frame.
    return taken;
}

void FillBusyRows() {
    Playfield& field = Playfields[0];
    for (int row = 1; row <= BusyRows; ++row) {
        // Row 1 has its gap in column 4, row 2 in 7, row 3 in 10, row 4 in 3; neighbouring gaps
        // never line up and no row is full.
        const int gap = 1 + (row * 3) % 10;
        for (int column = 1; column <= 10; ++column) {
            if (column == gap) continue;
            const auto kind = static_cast<uint8_t>(PieceType::I + (row + column) % 7);
            field.At(row, column) = FieldCell{CellFlags::Fading, kind, VisibleFade};
        }
    }
}

}  // namespace

int ActorsInUse() {
    int used = 0;
    for (const Actor& actor : Actors.Slots) used += actor.Update != nullptr;
    return used;
}

GameRecords QuietWell() {
    return PlayUntil([](uint32_t) { return Players[0].Phase == GamePhase::Active; });
}

GameRecords BusyWell() {
    bool filled = false;
    return PlayUntil([&](uint32_t) {
        // Filled before the Spawn handler runs, so the piece comes in over the rows; the flag
        // keeps a later Spawn from refilling them.
        if (!filled && Players[0].Phase == GamePhase::Spawn) {
            FillBusyRows();
            filled = true;
        }
        return filled && Players[0].Phase == GamePhase::Active;
    });
}

GameRecords DebrisInFlight() {
    bool filled = false;
    bool thrown = false;
    return PlayUntil([&](uint32_t) {
        if (thrown) return true;  // one whole frame has moved and queued the debris
        if (!filled && Players[0].Phase == GamePhase::Spawn) {
            FillBusyRows();
            filled = true;
        } else if (filled && Players[0].Phase == GamePhase::Active) {
            for (int row = 1; row <= ThrownRows; ++row) StartRowDebris(Players[0], row, row);
            thrown = true;
        }
        return false;
    });
}

}  // namespace zirk::bench
