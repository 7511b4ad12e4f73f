/*
 * Plays one game with an autoplayer at the keys and keeps a copy of every grid the main loop
 * presents.
 */
#include "bench/recorded_game.h"

#include "game/player_state.h"
#include "host/console_host.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "tests/soak/autoplayer.h"

namespace zirk::bench {

namespace {

class RecordingHost final : public ConsoleHost {
public:
    RecordingHost(uint32_t tickSeed, std::vector<ScreenBuffer>& frames)
        : inner_(tickSeed, {}), player_(tickSeed), frames_(frames) {}

    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void WaitForFrame() override { inner_.WaitForFrame(); }
    void SampleKeys() override {
        // The inner host is sampled for Controls only. Player 0's keys come from the autoplayer,
        // which looks at that player's current record, and player 1 presses nothing.
        inner_.SampleKeys();
        Keys[0] = player_.NextKeys(Players[0]);
        Keys[1] = 0;
        Controls = inner_.Controls;
    }
    void Present(const ScreenBuffer& screen) override { frames_.push_back(screen); }
    void ShowReport(const char16_t* text) override { inner_.ShowReport(text); }

private:
    HeadlessHost inner_;
    soak::Autoplayer player_;
    // Belongs to the caller and must outlive the host.
    std::vector<ScreenBuffer>& frames_;
};

}  // namespace

std::vector<ScreenBuffer> RecordGame(uint32_t tickSeed, uint32_t frameLimit) {
    std::vector<ScreenBuffer> frames;
    frames.reserve(frameLimit);
    // Game state is global, so an earlier game in the same process would otherwise carry over.
    ResetGameGlobals();
    RecordingHost host(tickSeed, frames);
    RunGame(host, frameLimit);
    return frames;
}

}  // namespace zirk::bench
