#include "host/key_record.h"

#include <atomic>

namespace zirk {
namespace {

constexpr uint32_t TokensPerLine = 16;
constexpr char HexDigits[] = "0123456789abcdef";

// Appends to a small fixed buffer; enough room is the caller's promise.
struct TextOut {
    char* At;
    size_t Length = 0;

    void Byte(char c) { At[Length++] = c; }
    void Text(const char* zeroTerminated) {
        while (*zeroTerminated != 0) Byte(*zeroTerminated++);
    }
    void Hex(uint8_t value) {
        Byte(HexDigits[value >> 4]);
        Byte(HexDigits[value & 0xF]);
    }
    void Decimal(uint32_t value) {
        char digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) Byte(digits[--count]);
    }
};

// One run as its token, after the separator that puts it on the line.
size_t FormatRun(char* out, uint32_t tokensBefore, uint8_t keys, bool escape, uint32_t frames) {
    TextOut text{out};
    if (tokensBefore > 0) text.Byte(tokensBefore % TokensPerLine == 0 ? '\n' : ' ');
    if (escape) {
        text.Text("esc");
        if (keys != 0) {
            text.Byte(':');
            text.Hex(keys);
        }
    } else {
        text.Hex(keys);
        if (frames > 1) {
            text.Byte('*');
            text.Decimal(frames);
        }
    }
    return text.Length;
}

// The handler sees the stores in program order, as the code makes them.
void SignalFence() { std::atomic_signal_fence(std::memory_order_seq_cst); }

}  // namespace

void KeyRecord::Begin(const GameIdentity& identity) {
    if (begun_) return;
    begun_ = true;
    char line[SeedLineCapacity];
    Append(line, FormatSeedLine(identity, line));
    Append("\n", 1);
    Flush();
}

void KeyRecord::AddFrame(uint8_t keys, bool escape) {
    if (!begun_ || finished_) return;
    // An Escape frame is a token of its own: esc has no repeat count.
    if (runPending_ && !escape && !runEscape_ && runKeys_ == keys && runFrames_ < 0xFFFFFFFFu) {
        runFrames_ = runFrames_ + 1;
    } else {
        CommitRun();
        runKeys_ = keys;
        runEscape_ = escape;
        runFrames_ = 1;
        SignalFence();
        runPending_ = true;
    }
    if (++framesSinceWrite_ == FramesPerWrite) {
        framesSinceWrite_ = 0;
        CommitRun();
        Flush();
    }
}

bool KeyRecord::Finish() {
    if (!begun_ || finished_) return !failed_;
    CommitRun();
    if (tokens_ > 0) Append("\n", 1);  // the seed line has its own
    finished_ = true;
    Flush();
    return !failed_;
}

size_t KeyRecord::UnwrittenLength() const { return flushing_ || failed_ ? 0 : length_; }

size_t KeyRecord::FormatTail(char (&out)[TailCapacity]) const {
    if (!begun_ || finished_ || flushing_ || failed_) return 0;
    size_t length = 0;
    if (runPending_) length = FormatRun(out, tokens_, runKeys_, runEscape_, runFrames_);
    if (runPending_ || tokens_ > 0) out[length++] = '\n';
    return length;
}

void KeyRecord::CommitRun() {
    if (!runPending_) return;
    char token[TailCapacity];
    const size_t length = FormatRun(token, tokens_, runKeys_, runEscape_, runFrames_);
    // The run leaves the pending view before its text joins the buffer: a handler sees it
    // in one of the two places, or (between the stores) in neither, never in both.
    runPending_ = false;
    SignalFence();
    Append(token, length);
    tokens_ = tokens_ + 1;
}

void KeyRecord::Append(const char* text, size_t count) {
    if (length_ + count > BufferCapacity) Flush();
    for (size_t i = 0; i < count; ++i) buffer_[length_ + i] = text[i];
    SignalFence();
    length_ = length_ + count;
}

void KeyRecord::Flush() {
    if (length_ == 0) return;
    flushing_ = true;
    SignalFence();
    if (!failed_ && !sink_(context_, buffer_, length_)) failed_ = true;
    length_ = 0;
    SignalFence();
    flushing_ = false;
}

}  // namespace zirk
