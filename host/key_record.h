#pragma once
#include <cstddef>
#include <cstdint>

#include "host/game_identity.h"

namespace zirk {

// Writes the game being played as a key script that zirk-sim and zirk --replay play again
// exactly: "# seed N", then one token per frame (runs of equal frames as HH*N, the frames
// with an Escape event as esc or esc:HH), sixteen tokens a line, and a final line break.
// Text collects in a fixed buffer that goes to the sink in chunks, and a run of equal frames
// is one counter: no allocation, and bounded memory for any game. The seed line goes out at
// once and the frames at least every second of play (a run still going is cut there), so
// that an end nothing can catch (a kill, a console closed under Wine) loses at most the
// last second. After a failed write nothing more is written: the file keeps a whole start
// of the game rather than one with a hole in it.
class KeyRecord {
public:
    // Writes bytes to the record's file; false when they could not all be written.
    using Sink = bool (*)(void* context, const char* bytes, size_t count);

    static constexpr size_t BufferCapacity = 4096;
    // Frames of play between writes: one second.
    static constexpr uint32_t FramesPerWrite = 60;
    // The longest text a run still adds: a separator, "HH*4294967295", a line break.
    static constexpr size_t TailCapacity = 16;

    KeyRecord(Sink sink, void* context) : sink_(sink), context_(context) {}

    // Starts the record with its seed line, which names the game's setting after its comma
    // ("# seed N, practice visible from 500"). Called once, after TickSeed is taken.
    void Begin(const GameIdentity& identity);
    // One frame: its sampled key bits for player 0, and whether an Escape event came in it.
    void AddFrame(uint8_t keys, bool escape);
    // Writes the last run and the final line break. Safe to call more than once; frames
    // added afterwards are dropped. False when any write to the sink failed.
    bool Finish();
    // True from the first write to the sink that failed: the player can be told at once.
    bool Failed() const { return failed_; }

    // For a fatal signal's handler, which may interrupt any of the above: the text not yet
    // handed to the sink, and the pending run with the final line break formatted into out
    // (async-signal-safe: no allocation, no locks). Empty while the buffer is being written
    // out, so that nothing can be written twice, and after a failed write.
    size_t UnwrittenLength() const;
    const char* Unwritten() const { return buffer_; }
    size_t FormatTail(char (&out)[TailCapacity]) const;

private:
    void CommitRun();
    void Append(const char* text, size_t count);
    void Flush();

    Sink sink_;
    void* context_;
    bool begun_ = false;
    bool finished_ = false;
    volatile bool failed_ = false;
    uint32_t framesSinceWrite_ = 0;
    // What a signal handler reads: volatile, so every store is made where the code says.
    char buffer_[BufferCapacity] = {};
    volatile size_t length_ = 0;
    volatile uint32_t tokens_ = 0;  // tokens written since the seed line
    volatile bool flushing_ = false;
    volatile bool runPending_ = false;
    volatile uint8_t runKeys_ = 0;
    volatile bool runEscape_ = false;
    volatile uint32_t runFrames_ = 0;
};

}  // namespace zirk
