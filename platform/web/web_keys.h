#pragma once
#include <cstdint>

#include "host/control_events.h"
#include "state/input_state.h"

namespace zirk {

// The page's keys by the browser's event.code, so that the layout of the keyboard does not
// matter. The page takes these tables from the module at start-up.
struct PageGameKey {
    const char* Code;
    uint8_t Bit;
};
inline constexpr PageGameKey PageGameKeys[] = {
    {"KeyD", KeyBits::D},
    {"KeyS", KeyBits::S},
    {"KeyA", KeyBits::A},
    {"ArrowLeft", KeyBits::Left},
    {"ArrowRight", KeyBits::Right},
    {"ArrowDown", KeyBits::Down},
    {"ArrowUp", KeyBits::Up},
};

struct PageControlKey {
    const char* Code;
    ControlEvent Event;
};
inline constexpr PageControlKey PageControlKeys[] = {
    {"Escape", ControlEvent::Escape},
    {"F3", ControlEvent::StepFrames},
    {"F4", ControlEvent::RunFrames},
};

// Every game key once, and nothing else: each check names what is wrong.
constexpr unsigned PageGameKeyBits = KeyBits::Rotation | KeyBits::Arrows;
constexpr bool EveryRowIsOneGameKey() {
    for (const PageGameKey& key : PageGameKeys) {
        if (key.Bit == 0 || (key.Bit & (key.Bit - 1)) != 0 || (key.Bit & PageGameKeyBits) != key.Bit) return false;
    }
    return true;
}
constexpr bool NoGameKeyTwice() {
    unsigned seen = 0;
    for (const PageGameKey& key : PageGameKeys) {
        if ((seen & key.Bit) != 0) return false;
        seen |= key.Bit;
    }
    return true;
}
constexpr bool EveryGameKeyHasARow() {
    unsigned seen = 0;
    for (const PageGameKey& key : PageGameKeys) seen |= key.Bit;
    return seen == PageGameKeyBits;
}
static_assert(EveryRowIsOneGameKey(), "a PageGameKeys row must name one bit of KeyBits::Rotation or KeyBits::Arrows");
static_assert(NoGameKeyTwice(),
              "a game key has two rows in PageGameKeys: the page maps one code to each key (a second code "
              "for a key is a new table, not a row here)");
static_assert(EveryGameKeyHasARow(), "a game key (D, S, A or an arrow) has no row in PageGameKeys");

// The game keys from a browser's key events, sampled once per frame. A key is down from
// its keydown to its keyup; a key pressed and released between two samples counts as
// down in the one sample after it.
class WebKeys {
public:
    // bit is one of KeyBits. A press of a key already down (the browser's auto-repeat)
    // changes nothing.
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
