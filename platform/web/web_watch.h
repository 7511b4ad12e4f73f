#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "render/screen_buffer.h"
#include "viewer/replay_viewer.h"
#include "viewer/viewer_status.h"

namespace zirk {

// A recorded game watched on the page through the replay viewer. The page's keys come
// between animation callbacks; they wait here and reach the viewer at the next shown
// frame, as a console samples its keys once a frame.
class WebWatch {
public:
    // How the shown frame left the watching.
    enum class Outcome : uint8_t { Watching, GameOver, Stopped };

    // Parses the script and shows its first frame (the viewer is its one allocation); the
    // seed is the script's seed line's unless seedGiven. Returns "" or what is wrong.
    std::string Start(uint32_t seed, bool seedGiven, std::string_view script);
    // The viewer is dropped: the page plays a game of its own.
    void Stop() { viewer_.reset(); }
    bool Active() const { return viewer_ != nullptr; }

    // A viewer command for the next shown frame; the ninth of one frame is dropped.
    void Command(ViewerCommand command) { pending_.Add(command); }
    // Escape: the watching ends at the frame shown.
    void Escape() { escape_ = true; }

    // One shown frame of the 60 a second.
    Outcome Tick();
    // Between frames: the viewer's snapshots, in slices, until budgetMs have passed or
    // they are all taken.
    void TakeSnapshots(double budgetMs);
    const ScreenBuffer& Shown() { return viewer_->Shown(); }
    uint32_t Frame() const { return viewer_->Frame(); }
    // The watched game's clock at each level, as far as the viewer's scan has played it.
    const LevelClocks& Pace() const { return viewer_->Pace(); }
    ViewerStatus Status() const { return StatusOf(*viewer_); }
    // The watched record's text as it was given.
    const std::string& Script() const { return script_; }

private:
    std::unique_ptr<ReplayViewer> viewer_;
    ViewerCommands pending_;
    bool escape_ = false;
    std::string script_;
};

}  // namespace zirk
