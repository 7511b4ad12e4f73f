#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/console_host.h"
#include "script/key_script.h"

namespace zirk {

// Where a replay's script stands: the run the next frame comes from and the frames of it
// already played. A plain value, so a snapshot can keep it beside the records.
struct ScriptCursor {
    size_t Run;
    uint32_t IntoRun;
};

// The console a watched game runs over: each frame's keys from the recorded script, an
// instant frame wait, and nothing shown, since the viewer presents the grid itself. It
// adds no Escape to the frame: the viewer ends the game at the frame the script says
// (EndsHere), so the game never clears Running, which stays the watching program's.
class ReplayFeed final : public ConsoleHost {
public:
    ReplayFeed(uint32_t seed, std::vector<ScriptRun> script, const PracticeSettings& practice = {})
        : seed_(seed), script_(std::move(script)), practice_(practice) {}

    void Open() override {}
    void Close() override {}
    uint32_t GetTickCount() override { return seed_; }
    void WaitForFrame() override {}
    void SampleKeys() override;
    void Present(const ScreenBuffer&) override {}
    void ShowReport(const char16_t*) override {}
    PracticeSettings Practice() const override { return practice_; }

    // The frame just sampled is the recorded game's last: it had an Escape, or it was the
    // script's last (a record ends with its game).
    bool EndsHere() const { return endsHere_; }
    ScriptCursor Cursor() const { return cursor_; }
    void MoveTo(ScriptCursor cursor) { cursor_ = cursor; }
    // Frames the script spells out.
    uint64_t ScriptFrames() const;

private:
    uint32_t seed_;
    std::vector<ScriptRun> script_;
    PracticeSettings practice_;  // the record's own, from its seed line
    ScriptCursor cursor_ = {0, 0};
    bool endsHere_ = false;
};

}  // namespace zirk
