/*
 * Forwards console calls to a headless host and times each frame from the end of one wait to the
 * start of the next.
 */
#include "bench/bench_host.h"

#include <utility>

namespace zirk::bench {

BenchHost::BenchHost(uint32_t tickSeed, std::vector<ScriptRun> script, FrameHook hook,
                     std::vector<double>* frameNanoseconds)
    : inner_(tickSeed, std::move(script)), hook_(std::move(hook)), frameNanoseconds_(frameNanoseconds) {}

void BenchHost::WaitForFrame() {
    const Clock::time_point frameEnd = Clock::now();
    // No frame precedes the first wait, so three waits give two times. With a null list,
    // MeasuredSeconds stays 0.
    if (frame_ > 0 && frameNanoseconds_ != nullptr) {
        const double nanoseconds = std::chrono::duration<double, std::nano>(frameEnd - frameStart_).count();
        frameNanoseconds_->push_back(nanoseconds);
        measuredNanoseconds_ += nanoseconds;
    }
    ++frame_;
    if (hook_) hook_(frame_);
    inner_.WaitForFrame();
    frameStart_ = Clock::now();
}

void BenchHost::SampleKeys() {
    inner_.SampleKeys();
    Keys[0] = inner_.Keys[0];
    Keys[1] = inner_.Keys[1];
    Controls = inner_.Controls;
}

}  // namespace zirk::bench
