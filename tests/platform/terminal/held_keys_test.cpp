#include "platform/terminal/held_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture_file.h"
#include "key_events_text.h"

namespace zirk {
namespace {

constexpr uint8_t LeftBit = 0x10;
constexpr uint8_t RightBit = 0x20;
constexpr uint8_t ABit = 0x08;
constexpr double FrameMs = 1000.0 / 60.0;

// The zirk.conf key the decoder names for each of these terminal keys.
KeyId CodeOf(TerminalKey key) {
    switch (key) {
        case TerminalKey::A: return KeyNamed("a");
        case TerminalKey::S: return KeyNamed("s");
        case TerminalKey::D: return KeyNamed("d");
        case TerminalKey::Left: return KeyNamed("Left");
        case TerminalKey::Right: return KeyNamed("Right");
        case TerminalKey::Up: return KeyNamed("Up");
        case TerminalKey::Down: return KeyNamed("Down");
        default: return NoKey;
    }
}

KeyEvent Reported(TerminalKey key, KeyAction action, uint64_t timeMs) { return {key, action, true, timeMs, CodeOf(key)}; }
KeyEvent Byte(TerminalKey key, uint64_t timeMs) { return {key, KeyAction::Press, false, timeMs, CodeOf(key)}; }

// The key bytes of frames sampled every 1/60 s from phaseMs, each after the events that
// came by then, until endMs.
std::vector<uint8_t> Frames(const std::vector<KeyEvent>& events, double phaseMs, uint64_t endMs) {
    HeldKeys held;
    std::vector<uint8_t> frames;
    size_t next = 0;
    for (double now = phaseMs; now < static_cast<double>(endMs); now += FrameMs) {
        const auto nowMs = static_cast<uint64_t>(now);
        while (next < events.size() && events[next].TimeMs <= nowMs) held.Apply(events[next++]);
        frames.push_back(held.Sample(nowMs));
    }
    return frames;
}

// Frames where the key went down: the game's Pressed.
int Presses(const std::vector<uint8_t>& frames, uint8_t bit) {
    int presses = 0;
    bool before = false;
    for (uint8_t frame : frames) {
        const bool down = (frame & bit) != 0;
        presses += down && !before;
        before = down;
    }
    return presses;
}

// Frames down from the first down frame to the last, with no frame up between.
bool HeldWithoutGap(const std::vector<uint8_t>& frames, uint8_t bit) {
    size_t first = frames.size(), last = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] & bit) {
            if (first == frames.size()) first = i;
            last = i;
        }
    }
    for (size_t i = first; i <= last && first < frames.size(); ++i) {
        if (!(frames[i] & bit)) return false;
    }
    return first < frames.size();
}

std::vector<KeyEvent> LeftBytesAt(const std::vector<uint64_t>& times) {
    std::vector<KeyEvent> events;
    for (uint64_t t : times) events.push_back(Byte(TerminalKey::Left, t));
    return events;
}

std::vector<uint64_t> Every(uint64_t start, uint64_t gap, int count) {
    std::vector<uint64_t> times;
    for (int i = 0; i < count; ++i) times.push_back(start + gap * static_cast<uint64_t>(i));
    return times;
}

std::vector<uint64_t> Joined(std::vector<uint64_t> a, const std::vector<uint64_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Without release events: how many presses the game sees from Left bytes at these times,
// at every phase of the frames against the bytes.
TEST(HeldKeys, LegacyBytesCountEveryTapAndHoldRepeats) {
    // First repeat 661 ms after the press, then every 40 ms: as xterm and tmux measured.
    const std::vector<uint64_t> heldHalfASecond = Joined({1000}, Every(1661, 40, 12));
    const struct {
        const char* What;
        std::vector<uint64_t> Times;
        int Presses;
        bool RepeatsHeldWithoutGap;  // from the second byte on, the key never looks up
    } cases[] = {
        {"three taps 70 ms apart", Every(1000, 70, 3), 3, false},
        {"ten taps 60 ms apart", Every(1000, 60, 10), 10, false},
        {"taps 90 and 120 ms apart", {1000, 1090, 1210}, 3, false},
        {"taps 150 ms apart", Every(1000, 150, 3), 3, false},
        {"bytes of one read", {1000, 1000, 1000}, 1, false},
        {"held: press, delay, 25 Hz repeats", heldHalfASecond, 2, true},
        {"held: 50 Hz repeats", Joined({1000}, Every(1250, 20, 30)), 2, true},
        {"held: repeats at the longest gap", Joined({1000}, Every(1250, HeldKeys::RepeatGapMs, 10)), 2, true},
        {"tap 60 ms after a long hold", Joined(heldHalfASecond, {1661 + 11 * 40 + 60}), 3, false},
        {"tap just past the repeat gap after a hold", Joined(heldHalfASecond, {1661 + 11 * 40 + HeldKeys::RepeatGapMs + 1}), 3,
         false},
    };
    for (const auto& c : cases) {
        for (int phase = 0; phase < 17; phase += 4) {
            const std::vector<uint8_t> frames = Frames(LeftBytesAt(c.Times), phase, c.Times.back() + 500);
            EXPECT_EQ(Presses(frames, LeftBit), c.Presses) << c.What << ", phase " << phase;
            if (c.RepeatsHeldWithoutGap) {
                const std::vector<KeyEvent> repeats = LeftBytesAt({c.Times.begin() + 1, c.Times.end()});
                EXPECT_TRUE(HeldWithoutGap(Frames(repeats, phase, c.Times.back() + 500), LeftBit))
                    << c.What << ", phase " << phase;
            }
        }
    }
}

TEST(HeldKeys, LegacyHoldsEndAfterTheirTime) {
    HeldKeys held;
    held.Apply(Byte(TerminalKey::Left, 1000));
    EXPECT_EQ(held.Sample(1000), LeftBit);
    EXPECT_EQ(held.Sample(1000 + HeldKeys::TapHoldMs - 1), LeftBit);
    EXPECT_EQ(held.Sample(1000 + HeldKeys::TapHoldMs), 0);

    held.Apply(Byte(TerminalKey::Left, 2000));
    held.Apply(Byte(TerminalKey::Left, 2040));
    EXPECT_EQ(held.Sample(2040 + HeldKeys::RepeatHoldMs - 1), LeftBit);
    EXPECT_EQ(held.Sample(2040 + HeldKeys::RepeatHoldMs), 0);

    // A frame that comes late still sees the press: it is not lost to the clock.
    held.Apply(Byte(TerminalKey::Left, 3000));
    EXPECT_EQ(held.Sample(3000 + 10 * HeldKeys::TapHoldMs), LeftBit);
    EXPECT_EQ(held.Sample(3000 + 10 * HeldKeys::TapHoldMs + 1), 0);

    // A release can never come for a byte; focus-out ends the hold all the same.
    held.Apply(Byte(TerminalKey::Right, 5000));
    held.Apply({TerminalKey::Right, KeyAction::Release, false, 5001});
    EXPECT_EQ(held.Sample(5002), RightBit);
    held.Apply({TerminalKey::FocusOut, KeyAction::Press, false, 5003});
    EXPECT_EQ(held.Sample(5004), 0);
}

// With release events, keyed by frame: "+" a press, "-" its release, "|" a frame sampled.
TEST(HeldKeys, ReportedPressesAreNeverLost) {
    const struct {
        const char* Script;
        const char* Frames;  // '#' down, '.' up
    } cases[] = {
        {"+|||-||", "###.."},
        {"+-||", "#."},             // press and release between two samples: the next frame
        {"+-+-|||", "#.#"},         // two taps in one batch: two presses
        {"+||-+||", "##.#"},        // released and pressed again between frames
        {"+||-+-|||", "##.#."},
        {"|+~~-|", ".#"},           // a repeat is no press
        {"~||", ".."},
    };
    for (const auto& c : cases) {
        HeldKeys held;
        std::string frames;
        uint64_t time = 0;
        for (const char* p = c.Script; *p != 0; ++p) {
            time += 5;
            switch (*p) {
                case '+': held.Apply(Reported(TerminalKey::Left, KeyAction::Press, time)); break;
                case '~': held.Apply(Reported(TerminalKey::Left, KeyAction::Repeat, time)); break;
                case '-': held.Apply(Reported(TerminalKey::Left, KeyAction::Release, time)); break;
                default: frames += (held.Sample(time) & LeftBit) ? '#' : '.'; break;
            }
        }
        EXPECT_EQ(frames, c.Frames) << c.Script;
    }
}

TEST(HeldKeys, ReportedKeysAreHeldFromPressToRelease) {
    HeldKeys held;
    held.Apply(Reported(TerminalKey::Left, KeyAction::Press, 0));
    held.Apply(Reported(TerminalKey::A, KeyAction::Press, 10));
    EXPECT_EQ(held.Sample(100000), LeftBit | ABit);
    held.Apply(Reported(TerminalKey::A, KeyAction::Repeat, 20));
    held.Apply(Reported(TerminalKey::A, KeyAction::Release, 30));
    EXPECT_EQ(held.Sample(31), LeftBit);
    held.Apply({TerminalKey::FocusOut, KeyAction::Press, false, 50});
    EXPECT_EQ(held.Sample(51), 0);
    // Pressed again right after focus-out, before a frame saw it up: up first, then down.
    held.Apply(Reported(TerminalKey::Left, KeyAction::Press, 60));
    held.Apply({TerminalKey::FocusOut, KeyAction::Press, false, 61});
    EXPECT_EQ(held.Sample(62), 0);
}

TEST(HeldKeys, EachGameKeyHasItsBit) {
    const struct {
        TerminalKey Key;
        uint8_t Bit;
    } cases[] = {{TerminalKey::D, 0x02},    {TerminalKey::S, 0x04},     {TerminalKey::A, 0x08},
                 {TerminalKey::Left, 0x10}, {TerminalKey::Right, 0x20}, {TerminalKey::Down, 0x40},
                 {TerminalKey::Up, 0x80},   {TerminalKey::Escape, 0},   {TerminalKey::F3, 0},
                 {TerminalKey::Enter, 0},   {TerminalKey::Other, 0}};
    for (const auto& c : cases) {
        HeldKeys held;
        held.Apply(Reported(c.Key, KeyAction::Press, 0));
        EXPECT_EQ(held.Sample(1), c.Bit) << static_cast<int>(c.Key);
    }
}

// The auto-repeat the timings rest on, as captured: "a" pressed, then held.
TEST(HeldKeys, CapturedAutoRepeatFitsTheGap) {
    const struct {
        const char* File;
        uint64_t PressMs;
        uint64_t FirstRepeatDelayMs;  // measured
        uint64_t ShortestGapMs;       // measured
        uint64_t LongestGapMs;        // measured
    } cases[] = {
        {"xterm.log", 3034, 661, 40, 41},
        {"kitty-tmux.log", 3019, 662, 39, 41},
        {"kitty.log", 3134, 660, 39, 41},  // kitty's own repeat events
    };
    for (const auto& c : cases) {
        std::vector<uint64_t> times;
        for (const CapturedRead& read : LoadCapture(c.File).Reads) {
            if (read.TimeMs < c.PressMs) continue;
            if (read.Bytes == "\x1b[97;1:3u") break;
            if (read.Bytes == "a" || read.Bytes.starts_with("\x1b[97")) times.push_back(read.TimeMs);
        }
        ASSERT_GT(times.size(), 3u) << c.File;
        EXPECT_EQ(times[0], c.PressMs) << c.File;
        EXPECT_EQ(times[1] - times[0], c.FirstRepeatDelayMs) << c.File;
        uint64_t shortest = UINT64_MAX, longest = 0;
        for (size_t i = 2; i < times.size(); ++i) {
            shortest = std::min(shortest, times[i] - times[i - 1]);
            longest = std::max(longest, times[i] - times[i - 1]);
        }
        EXPECT_EQ(shortest, c.ShortestGapMs) << c.File;
        EXPECT_EQ(longest, c.LongestGapMs) << c.File;
        EXPECT_LT(longest, HeldKeys::RepeatGapMs) << c.File;
    }
}

// The xterm session replayed: "a" tapped once, then held, looks held from its first repeat
// to shortly after its last.
TEST(HeldKeys, XtermCaptureHoldsTheRepeatedKey) {
    KeyDecoder decoder;
    std::vector<KeyEvent> events;
    struct Collect : KeyEventSink {
        std::vector<KeyEvent>& Events;
        explicit Collect(std::vector<KeyEvent>& events) : Events(events) {}
        void OnKeyEvent(const KeyEvent& event) override { Events.push_back(event); }
    } collect(events);
    for (const CapturedRead& read : LoadCapture("xterm.log").Reads) {
        if (read.TimeMs >= 3000 && read.TimeMs <= 4500) FeedRead(decoder, read.Bytes, read.TimeMs, Split::Whole, collect);
    }
    const std::vector<uint8_t> frames = Frames(events, 3000, 4600);
    const auto frameAt = [&](uint64_t ms) { return frames[static_cast<size_t>(static_cast<double>(ms - 3000) / FrameMs)]; };
    EXPECT_EQ(frameAt(3300), 0);  // between the press and the first repeat it looks up
    EXPECT_EQ(Presses(frames, ABit), 2);
    for (uint64_t ms = 3700; static_cast<double>(ms) <= 4219 + HeldKeys::RepeatHoldMs - FrameMs; ms += 10) {
        EXPECT_EQ(frameAt(ms), ABit) << ms;
    }
    EXPECT_EQ(frameAt(4219 + HeldKeys::RepeatHoldMs + 17), 0);
}

// The keys count through the bindings: with left = h, h is Left and the Left arrow nothing;
// a pause key is no key bit, and its press (up, then down) is told once.
TEST(HeldKeys, KeysCountThroughTheBindingsAndAPauseKeyIsToldOncePerPress) {
    const KeyBindingsParse parsed = ParseKeyBindings("left = h\npause = p Space\n");
    ASSERT_TRUE(parsed.Ok);
    HeldKeys held(parsed.Bindings);
    const auto key = [](const char* name, uint64_t timeMs, KeyAction action = KeyAction::Press, bool reported = false) {
        return KeyEvent{TerminalKey::Other, action, reported, timeMs, KeyNamed(name)};
    };
    held.Apply(Byte(TerminalKey::Left, 1000));
    EXPECT_EQ(held.Sample(1001), 0);
    held.Apply(key("h", 2000));
    EXPECT_EQ(held.Sample(2001), LeftBit);
    EXPECT_FALSE(held.TakePausePress());

    // Legacy: a tap, its repeats while held, then a second tap after a gap.
    held.Apply(key("p", 3000));
    EXPECT_EQ(held.Sample(3001), 0);
    EXPECT_TRUE(held.TakePausePress());
    EXPECT_FALSE(held.TakePausePress());
    for (uint64_t t = 3040; t < 3400; t += 40) {
        held.Apply(key("p", t));
        held.Sample(t + 1);
        EXPECT_FALSE(held.TakePausePress()) << t;
    }
    held.Sample(3600);
    held.Apply(key("p", 4000));
    held.Sample(4001);
    EXPECT_TRUE(held.TakePausePress());

    // Reported releases: a press of the second pause key while the first is still down is no new press.
    held.Sample(5000);
    held.Apply(key("Space", 6000, KeyAction::Press, true));
    held.Sample(6001);
    EXPECT_TRUE(held.TakePausePress());
    held.Apply(key("p", 6010, KeyAction::Press, true));
    held.Sample(6020);
    EXPECT_FALSE(held.TakePausePress());
}

}  // namespace
}  // namespace zirk
