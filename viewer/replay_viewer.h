#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "results/pace.h"
#include "script/key_script.h"
#include "render/screen_buffer.h"
#include "state/clock.h"
#include "state/game_records.h"
#include "viewer/replay_feed.h"

namespace zirk {

// What the player asks of a replay being watched.
enum class ViewerCommand : uint8_t {
    PauseOrResume,
    Forward,       // 10 seconds of game frames on
    Back,          // 10 seconds back
    ForwardMinute,
    BackMinute,
    StepForward,   // one frame, while paused
    StepBack,
    QuarterSpeed,  // 1/4x
    HalfSpeed,
    NormalSpeed,
    DoubleSpeed,
    QuadrupleSpeed,
    ToStart,       // the first frame
    ToEnd,         // the last frame, paused there
    Reveal,        // the stack's hidden blocks shown dimmed, or no longer
};

// The viewer's commands of one shown frame, in the order they came: a console looks at no
// more than eight input events a frame, so eight always fit; more are dropped.
struct ViewerCommands {
    static constexpr int Capacity = 8;

    void Clear() { Count = 0; }
    void Add(ViewerCommand command) {
        if (Count < Capacity) Commands[Count++] = command;
    }

    ViewerCommand Commands[Capacity] = {};
    uint8_t Count = 0;
};

// Speeds in quarters of the game's own 60 frames a second, from QuarterSpeed on.
inline constexpr uint8_t SpeedQuarters[] = {1, 2, 4, 8, 16};
constexpr int NormalSpeedIndex = 2;

// What one shown frame left: the replay goes on, or it has played into its last frame.
enum class ViewerTick : uint8_t { Continue, Ended };

// How the watched game ended at its last frame.
enum class WatchedEnd : uint8_t { GameOver, Stopped };

// A recorded game that can be watched at any frame, at any of five speeds, forwards and
// backwards. The game runs through the main loop's own RunFrame over a ReplayFeed, as
// zirk-sim runs it, so the grid at frame N is zirk-sim's for --frames N. Seeking puts back
// the nearest earlier snapshot of the records and runs frames from there.
//
// The snapshots: one at frame 0 and one every SnapshotInterval frames, a fixed number of
// them (128) made once, at construction. When a long game fills them, every other one is dropped
// and the interval doubles, so memory stays fixed at 128 snapshots of GameRecords (35,616
// bytes each: about 4.6 MB) for a game of any length: every 3 s up to 6.4 minutes, every 24 s for a
// 40-minute game. Nothing is allocated after construction.
//
// The snapshots are taken by a second run of the game, the scan, a few hundred frames at a
// time between shown frames (TakeSnapshots), so that the first frame shows at once however
// long the game is. Until the scan reaches the game's end, LastFrame() and TotalClock() are
// the scan's so far; a seek or play past the scan takes the scan on to there first, so it
// lands on exactly the frame asked for.
//
// Plain C++ without I/O, for every home. The caller owns the program's Running (1 while it
// runs) and presents Shown(); the viewer writes the game's records and nothing else.
class ReplayViewer {
public:
    static constexpr uint32_t DefaultSnapshotCapacity = 128;
    static constexpr uint32_t FirstSnapshotInterval = 180;  // 3 s of game frames
    static constexpr uint32_t JumpFrames = 600;             // 10 s
    static constexpr uint32_t LongJumpFrames = 3600;        // 1 minute

    // snapshotCapacity: at least 2; fewer only make seeking slower (the tests thin them out).
    ReplayViewer(uint32_t seed, std::vector<ScriptRun> script, uint32_t snapshotCapacity = DefaultSnapshotCapacity,
                 const PracticeSettings& practice = {});

    // Frames of the scan a host runs between two shown frames: about 2 ms natively.
    static constexpr uint32_t SliceFrames = 512;

    // Resets the core's records and shows frame 1 at 1x; the snapshots are still to take.
    // False when Running was not 1 or was cleared meanwhile (the program is stopping):
    // nothing may be shown then.
    bool Begin();
    // Runs the scan up to frames frames on, taking the snapshots it passes, and puts the
    // shown frame back as it was. True once the scan has reached the game's end (then it
    // does nothing); false also when the program was stopped meanwhile.
    bool TakeSnapshots(uint32_t frames = SliceFrames);
    bool SnapshotsTaken() const { return scanned_; }
    // The watched game's clock at each level it reached, as far as the scan has run: the
    // scan plays the game once from its start, so every level it passed is exact.
    const LevelClocks& Pace() const { return pace_; }

    void Apply(ViewerCommand command);
    // One shown frame of the 60 a second: runs the game frames the speed asks for.
    ViewerTick Advance();
    // Frame 1..LastFrame(), exactly; out-of-range frames are taken to the nearest end.
    void SeekTo(uint32_t frame);

    uint32_t Frame() const { return frame_; }
    // The game's last frame; until the snapshots are all taken, the last the scan reached.
    uint32_t LastFrame() const { return scanned_ ? lastFrame_ : scanFrame_; }
    WatchedEnd End() const { return end_; }
    bool Paused() const { return paused_; }
    int SpeedIndex() const { return speed_; }
    bool Revealing() const { return reveal_; }
    // The game's clock at LastFrame().
    GameClock TotalClock() const { return totalClock_; }
    uint32_t SnapshotInterval() const { return interval_; }
    uint32_t SnapshotCount() const { return count_; }
    // Bytes held for the snapshots and the shown grid, all of them from construction on.
    size_t MemoryBytes() const;

    // The grid of the frame shown, with the stack's hidden blocks over it while revealing.
    const ScreenBuffer& Shown();

private:
    struct Snapshot {
        GameRecords Game;  // every record of the core, copied whole
        ScriptCursor Cursor;
    };

    void Take(uint32_t frame);
    void ThinOut();
    // With the records at the scan's frame: runs the scan on to target or the game's end.
    bool ScanTo(uint32_t target);
    void KeepScan();
    void ResumeScan();
    // Runs the game on from its frame to target (not past the last frame); false when the
    // program was stopped meanwhile.
    bool RunTo(uint32_t target);
    bool RunOneFrame();
    void Jump(int64_t frames);

    ReplayFeed feed_;
    uint32_t capacity_;
    std::unique_ptr<Snapshot[]> snapshots_;
    std::unique_ptr<ScreenBuffer> shown_;
    // Where the scan stands, and the shown frame kept while the scan runs.
    std::unique_ptr<Snapshot> scan_;
    std::unique_ptr<Snapshot> aside_;
    uint32_t scanFrame_ = 0;
    bool scanned_ = false;
    LevelClocks pace_;
    uint32_t count_ = 0;
    uint32_t interval_ = FirstSnapshotInterval;
    uint32_t frame_ = 0;
    uint32_t lastFrame_ = 0;
    WatchedEnd end_ = WatchedEnd::Stopped;
    GameClock totalClock_ = {};
    bool paused_ = false;
    bool reveal_ = false;
    int speed_ = NormalSpeedIndex;
    uint32_t quarters_ = 0;  // quarter frames owed at the speed, below 4 after each shown frame
};

}  // namespace zirk
