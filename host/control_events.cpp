#include "host/control_events.h"

#include "host/running.h"

namespace zirk {

bool ControlEvents::Has(ControlEvent event) const {
    for (int i = 0; i < Count; ++i) {
        if (Events[i] == event) return true;
    }
    return false;
}

void ApplyControlEvents(const ControlEvents& events) {
    for (int i = 0; i < events.Count; ++i) {
        switch (events.Events[i]) {
            case ControlEvent::Escape:
                Running.store(0);
                Paused = false;
                break;
            case ControlEvent::StepFrames: BlockingInput = true; break;
            case ControlEvent::RunFrames: BlockingInput = false; break;
            case ControlEvent::Pause: Paused = !Paused; break;
        }
    }
}

}  // namespace zirk
