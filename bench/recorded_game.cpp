#include "bench/recorded_game.h"

#include "state/player_state.h"
#include "host/console_host.h"
#include "host/main_loop.h"
#include "platform/headless/headless_host.h"
#include "tests/soak/autoplayer.h"

namespace zirk::bench {

namespace {

class RecordingHost final : public ConsoleHost {
public:
    RecordingHost(uint32_t tickSeed, std::vector<ScreenBuffer>* frames, std::vector<PlayerState>* players)
        : inner_(tickSeed, {}), player_(tickSeed), frames_(frames), players_(players) {}

    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    uint32_t GetTickCount() override { return inner_.GetTickCount(); }
    void WaitForFrame() override { inner_.WaitForFrame(); }
    void SampleKeys() override {
        inner_.SampleKeys();
        Keys[0] = player_.NextKeys(Players[0]);
        Keys[1] = 0;
    }
    void Present(const ScreenBuffer& screen) override {
        if (frames_ != nullptr) frames_->push_back(screen);
        if (players_ != nullptr) players_->push_back(Players[0]);
    }
    void ShowReport(const char16_t* text) override { inner_.ShowReport(text); }

private:
    HeadlessHost inner_;
    soak::Autoplayer player_;
    std::vector<ScreenBuffer>* frames_;
    std::vector<PlayerState>* players_;
};

}  // namespace

std::vector<ScreenBuffer> RecordGame(uint32_t tickSeed, uint32_t frameLimit) {
    std::vector<ScreenBuffer> frames;
    frames.reserve(frameLimit);
    ResetGameGlobals();
    RecordingHost host(tickSeed, &frames, nullptr);
    RunGame(host, frameLimit);
    return frames;
}

std::vector<PlayerState> RecordPlayers(uint32_t tickSeed, uint32_t frameLimit) {
    std::vector<PlayerState> players;
    players.reserve(frameLimit);
    ResetGameGlobals();
    RecordingHost host(tickSeed, nullptr, &players);
    RunGame(host, frameLimit);
    return players;
}

}  // namespace zirk::bench
