#pragma once
#include <cstdint>

namespace zirk {

// The game keys from a browser's key events, sampled once per frame. A key is down from
// its keydown to its keyup; a key pressed and released between two samples counts as
// down in the one sample after it.
class WebKeys {
public:
    // bit is one key bit (0x02 D ... 0x80 Up). A press of a key already down (the
    // browser's auto-repeat) changes nothing.
    void Press(uint8_t bit);
    void Release(uint8_t bit);
    // The page lost the focus: it hears no keyup any more.
    void ReleaseAll();
    // The key bits of this frame.
    uint8_t Sample();

private:
    uint8_t down_ = 0;
    uint8_t pressedSinceSample_ = 0;
};

}  // namespace zirk
