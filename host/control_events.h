#pragma once
#include <cstdint>

namespace zirk {

// The keys that control the program rather than the game, as every backend reports them:
// Escape (the console's VK 0x1B), F3 and F4, translated from its own key codes.
enum class ControlEvent : uint8_t {
    Escape,      // ends the game
    StepFrames,  // F3: from now on a frame waits for the next console input event
    RunFrames,   // F4: frames run at 60 a second again
    Pause,       // a pause key: no frame runs until the next one
};

// The control events of one frame, in the order they arrived. The consoles look at no
// more than eight input events a frame, so eight always fit; more are dropped.
struct ControlEvents {
    static constexpr int Capacity = 8;

    void Clear() { Count = 0; }
    void Add(ControlEvent event) {
        if (Count < Capacity) Events[Count++] = event;
    }
    bool Has(ControlEvent event) const;

    ControlEvent Events[Capacity] = {};
    uint8_t Count = 0;
};

// The one policy for control events, applied by the main loop right after SampleKeys, in
// order: Escape clears Running, F3 sets BlockingInput, F4 clears it (so F3 then F4 in the
// same frame leaves it clear, F4 then F3 leaves it set), a pause key turns Paused over.
// Escape also ends a pause, so that the game's last frame runs as it always does.
void ApplyControlEvents(const ControlEvents& events);

// Takes F3 and F4 out of a frame's events, for a game that must run at its own pace.
void DropStepEvents(ControlEvents& events);

// Whether the game is paused once these events are applied to a game paused or not: a
// backend that records its frames as it samples them records only the frames that run.
bool PausedAfter(const ControlEvents& events, bool paused);

}  // namespace zirk
