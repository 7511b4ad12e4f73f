#include "tests/soak/soak_host.h"

#include <utility>

#include "host/running.h"

namespace zirk::soak {

SoakHost::SoakHost(uint32_t tickSeed, std::vector<ScriptRun> script, InvariantChecker& checker)
    : inner_(tickSeed, std::move(script)), checker_(checker) {}

void SoakHost::CheckFrame() {
    if (!healthy_) return;
    if (!checker_.Check()) {
        healthy_ = false;
        failedFrame_ = framesSampled_;
        // Ends the game at the end of this frame; the failure is reported by the caller.
        Running = 0;
    }
}

void SoakHost::SampleKeys() {
    // Frame 1 follows start-up only; from frame 2 on a whole frame has run before.
    if (framesSampled_ > 0) CheckFrame();
    ++framesSampled_;
    inner_.SampleKeys();
    Keys[0] = inner_.Keys[0];
    Keys[1] = inner_.Keys[1];
    if (!healthy_) Running = 0;
}

void SoakHost::CheckFinalState() { CheckFrame(); }

}  // namespace zirk::soak
