#pragma once
#include <cstdint>

namespace zirk {

// The presses of one key between two frames' samples, so that every press is down in a frame
// of its own: a tap shorter than a frame is down for one frame, and two taps are down, up,
// down. The terminal's held keys and the Windows console's key events keep one per key.
struct KeyTaps {
    static constexpr uint8_t MaxWaiting = 8;  // presses kept for later frames; more are dropped

    bool Shown = false;    // the last frame showed the key down
    bool UpFirst = false;  // the next frame shows the key up, before a waiting press
    uint8_t Waiting = 0;   // presses no frame has shown yet

    void Press() {
        if (Shown && Waiting == 0) UpFirst = true;
        if (Waiting < MaxWaiting) ++Waiting;
    }

    // Whether this frame shows the key down; held() says whether it is down now, asked only
    // when no press is waiting.
    template <typename Held>
    bool Sample(Held held) {
        bool down;
        if (UpFirst) {
            down = false;
            UpFirst = false;
        } else if (Waiting > 0) {
            down = true;
            if (--Waiting > 0) UpFirst = true;
        } else {
            down = held();
        }
        Shown = down;
        return down;
    }

    bool Pending() const { return UpFirst || Waiting > 0; }
};

}  // namespace zirk
