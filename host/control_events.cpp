/*
 * Turns a frame's control events into changes of the run flags; the pause rule has no side
 * effects, so it can be asked before anything is applied.
 */
#include "host/control_events.h"

#include "host/running.h"

namespace zirk {

bool ControlEvents::Has(ControlEvent event) const {
    for (int i = 0; i < Count; ++i) {
        if (Events[i] == event) return true;
    }
    return false;
}

bool PausedAfter(const ControlEvents& events, bool paused) {
    // An Escape wins over any pause key of its frame: the game's last frame always runs.
    if (events.Has(ControlEvent::Escape)) return false;
    for (int i = 0; i < events.Count; ++i) {
        // Each pause key toggles, so two in one frame cancel out.
        if (events.Events[i] == ControlEvent::Pause) paused = !paused;
    }
    return paused;
}

void ApplyControlEvents(const ControlEvents& events) {
    for (int i = 0; i < events.Count; ++i) {
        switch (events.Events[i]) {
            case ControlEvent::Escape: Running.store(0); break;
            case ControlEvent::StepFrames: BlockingInput = true; break;
            case ControlEvent::RunFrames: BlockingInput = false; break;
            // Left to PausedAfter below, which looks through the whole list for an Escape first.
            case ControlEvent::Pause: break;
        }
    }
    Paused = PausedAfter(events, Paused);
}

void DropStepEvents(ControlEvents& events) {
    uint8_t kept = 0;
    for (uint8_t i = 0; i < events.Count; ++i) {
        const ControlEvent event = events.Events[i];
        // kept never passes i, so compacting in place overwrites only entries already read.
        if (event != ControlEvent::StepFrames && event != ControlEvent::RunFrames) events.Events[kept++] = event;
    }
    events.Count = kept;
}

}  // namespace zirk
