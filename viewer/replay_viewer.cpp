#include "viewer/replay_viewer.h"

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "state/game_records.h"
#include "host/main_loop.h"
#include "host/running.h"
#include "state/player_state.h"
#include "viewer/stack_reveal.h"

namespace zirk {

static_assert(std::size(SpeedQuarters) == 5 && SpeedQuarters[NormalSpeedIndex] == 4);
// Left as they are until a snapshot is taken into them, so an unused slot costs no resident memory.
static_assert(std::is_trivially_default_constructible_v<GameRecords> && std::is_trivially_default_constructible_v<ScriptCursor>);

ReplayViewer::ReplayViewer(uint32_t seed, std::vector<ScriptRun> script, uint32_t snapshotCapacity,
                           const PracticeSettings& practice)
    : feed_(seed, std::move(script), practice),
      capacity_(snapshotCapacity < 2 ? 2 : snapshotCapacity),
      // Not zeroed: a slot becomes resident memory only once a snapshot is taken into it.
      snapshots_(new Snapshot[capacity_]),
      shown_(std::make_unique<ScreenBuffer>()),
      scan_(std::make_unique<Snapshot>()),
      aside_(std::make_unique<Snapshot>()) {}

bool ReplayViewer::Begin() {
    Records = GameRecords{};
    feed_.MoveTo({0, 0});
    count_ = 0;
    interval_ = FirstSnapshotInterval;
    paused_ = false;
    reveal_ = false;
    speed_ = NormalSpeedIndex;
    quarters_ = 0;
    scanned_ = false;
    lastFrame_ = UINT32_MAX;
    if (!StartGame(feed_)) return false;
    frame_ = 0;
    scanFrame_ = 0;
    totalClock_ = Players[0].Clock;
    pace_.Clear();
    pace_.Observe(Players[0]);
    Take(0);
    KeepScan();
    SeekTo(1);
    return Running.load() == 1;
}

bool ReplayViewer::ScanTo(uint32_t target) {
    while (scanFrame_ < target) {
        const FrameOutcome outcome = RunFrame(feed_);
        scanFrame_ = FrameCounter;
        totalClock_ = Players[0].Clock;
        pace_.Observe(Players[0]);
        if (outcome == FrameOutcome::Stopped) return false;
        if (scanFrame_ % interval_ == 0) Take(scanFrame_);
        if (outcome == FrameOutcome::GameOver || feed_.EndsHere()) {
            end_ = outcome == FrameOutcome::GameOver ? WatchedEnd::GameOver : WatchedEnd::Stopped;
            lastFrame_ = scanFrame_;
            scanned_ = true;
            break;
        }
    }
    return true;
}

void ReplayViewer::KeepScan() {
    scan_->Game = Records;
    scan_->Cursor = feed_.Cursor();
}

void ReplayViewer::ResumeScan() {
    Records = scan_->Game;
    feed_.MoveTo(scan_->Cursor);
}

bool ReplayViewer::TakeSnapshots(uint32_t frames) {
    if (scanned_) return true;
    aside_->Game = Records;
    aside_->Cursor = feed_.Cursor();
    ResumeScan();
    const bool ran = ScanTo(scanFrame_ + frames);
    // Kept even once scanned: a seek past the end lands there from it.
    KeepScan();
    Records = aside_->Game;
    feed_.MoveTo(aside_->Cursor);
    return ran && scanned_;
}

void ReplayViewer::Take(uint32_t frame) {
    if (count_ == capacity_) ThinOut();
    if (frame % interval_ != 0) return;  // between the kept ones once thinned
    Snapshot& snapshot = snapshots_[count_++];
    snapshot.Game = Records;
    snapshot.Cursor = feed_.Cursor();
}

void ReplayViewer::ThinOut() {
    // Entry i is frame i * interval: the even ones are the multiples of the doubled interval.
    for (uint32_t i = 0; 2 * i < count_; ++i) snapshots_[i] = snapshots_[2 * i];
    count_ = (count_ + 1) / 2;
    interval_ *= 2;
}

bool ReplayViewer::RunOneFrame() {
    const FrameOutcome outcome = RunFrame(feed_);
    frame_ = FrameCounter;
    return outcome != FrameOutcome::Stopped;
}

bool ReplayViewer::RunTo(uint32_t target) {
    if (!scanned_ && target > scanFrame_) {
        // Past the scan: the scan itself goes on to there, and that is the frame shown.
        ResumeScan();
        const bool ran = ScanTo(target);
        KeepScan();
        frame_ = FrameCounter;
        return ran;
    }
    if (target > lastFrame_) target = lastFrame_;
    while (frame_ < target) {
        if (!RunOneFrame()) return false;
    }
    return true;
}

void ReplayViewer::SeekTo(uint32_t frame) {
    if (frame < 1) frame = 1;
    if (frame > lastFrame_) frame = lastFrame_;
    quarters_ = 0;
    if (!scanned_ && frame > scanFrame_) {
        RunTo(frame);
        return;
    }
    uint32_t index = frame / interval_;
    if (index >= count_) index = count_ - 1;
    const uint32_t nearest = index * interval_;
    // Running on from where the game stands is cheaper when no snapshot lies between.
    if (frame_ > frame || frame_ < nearest) {
        const Snapshot& snapshot = snapshots_[index];
        Records = snapshot.Game;
        feed_.MoveTo(snapshot.Cursor);
        frame_ = FrameCounter;
    }
    RunTo(frame);
}

void ReplayViewer::Jump(int64_t frames) {
    const int64_t target = static_cast<int64_t>(frame_) + frames;
    SeekTo(target < 1 ? 1 : target > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(target));
    // Looked at, not played through: the replay waits at its end.
    if (scanned_ && frame_ >= lastFrame_) paused_ = true;
}

void ReplayViewer::Apply(ViewerCommand command) {
    switch (command) {
        case ViewerCommand::PauseOrResume:
            paused_ = !paused_;
            quarters_ = 0;
            break;
        case ViewerCommand::Forward: Jump(JumpFrames); break;
        case ViewerCommand::Back: Jump(-static_cast<int64_t>(JumpFrames)); break;
        case ViewerCommand::ForwardMinute: Jump(LongJumpFrames); break;
        case ViewerCommand::BackMinute: Jump(-static_cast<int64_t>(LongJumpFrames)); break;
        case ViewerCommand::StepForward:
            if (paused_ && frame_ < lastFrame_) SeekTo(frame_ + 1);
            break;
        case ViewerCommand::StepBack:
            if (paused_ && frame_ > 1) SeekTo(frame_ - 1);
            break;
        case ViewerCommand::QuarterSpeed:
        case ViewerCommand::HalfSpeed:
        case ViewerCommand::NormalSpeed:
        case ViewerCommand::DoubleSpeed:
        case ViewerCommand::QuadrupleSpeed:
            speed_ = static_cast<int>(command) - static_cast<int>(ViewerCommand::QuarterSpeed);
            quarters_ = 0;
            break;
        case ViewerCommand::ToStart: SeekTo(1); break;
        case ViewerCommand::ToEnd:
            paused_ = true;
            SeekTo(lastFrame_);
            break;
        case ViewerCommand::Reveal: reveal_ = !reveal_; break;
    }
}

ViewerTick ReplayViewer::Advance() {
    if (paused_) return ViewerTick::Continue;
    if (scanned_ && frame_ >= lastFrame_) return ViewerTick::Ended;
    quarters_ += SpeedQuarters[speed_];
    const uint32_t frames = quarters_ / 4;
    quarters_ %= 4;
    // At 2x and 4x the frames in between are run, not shown: the last one is presented.
    if (!RunTo(frame_ + frames)) return ViewerTick::Ended;
    return ViewerTick::Continue;
}

size_t ReplayViewer::MemoryBytes() const { return (capacity_ + 2) * sizeof(Snapshot) + sizeof(ScreenBuffer); }

const ScreenBuffer& ReplayViewer::Shown() {
    *shown_ = GameScreen;
    if (reveal_) DrawHiddenBlocks(Players[0], *shown_);
    return *shown_;
}

}  // namespace zirk
