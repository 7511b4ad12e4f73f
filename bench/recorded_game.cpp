#include "bench/recorded_game.h"

#include "state/game_records.h"
#include "state/player_state.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "tests/support/autoplayer.h"

namespace zirk::bench {

std::vector<ScreenBuffer> RecordGame(uint32_t tickSeed, uint32_t frameLimit) {
    std::vector<ScreenBuffer> frames;
    frames.reserve(frameLimit);
    ResetGameGlobals();
    HeadlessHost host(tickSeed, {});
    testing::Autoplayer player(tickSeed);
    // Each frame's hook sees the grid of the frame before; the last one is taken at the end.
    auto record = [&](HeadlessHost& h, uint32_t) {
        if (h.PresentCount() > 0) frames.push_back(h.LastPresented());
        h.Keys[0] = player.NextKeys(Players[0]);
    };
    host.SetFrameHook(record);
    RunGame(host, frameLimit);
    if (host.PresentCount() > 0) frames.push_back(host.LastPresented());
    return frames;
}

std::vector<PlayerState> RecordPlayers(uint32_t tickSeed, uint32_t frameLimit) {
    std::vector<PlayerState> players;
    players.reserve(frameLimit);
    ResetGameGlobals();
    HeadlessHost host(tickSeed, {});
    testing::Autoplayer player(tickSeed);
    // The hook runs just before the frame's Present: the record then matches that grid.
    auto record = [&](HeadlessHost& h, uint32_t) {
        players.push_back(Players[0]);
        h.Keys[0] = player.NextKeys(Players[0]);
    };
    host.SetFrameHook(record);
    RunGame(host, frameLimit);
    return players;
}

}  // namespace zirk::bench
