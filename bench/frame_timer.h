#pragma once
#include <chrono>
#include <vector>

namespace zirk::bench {

// The time of every frame of the headless loop, from the end of one frame hook to the start
// of the next: the whole frame, the headless console's own work included, the hook's work
// left out. A hook calls FrameEnds first and FrameStarts last.
class FrameTimer {
public:
    explicit FrameTimer(std::vector<double>* frameNanoseconds) : frameNanoseconds_(frameNanoseconds) {}

    void FrameEnds() {
        if (!started_) return;
        const double nanoseconds = std::chrono::duration<double, std::nano>(Clock::now() - frameStart_).count();
        frameNanoseconds_->push_back(nanoseconds);
        measuredNanoseconds_ += nanoseconds;
    }
    void FrameStarts() {
        started_ = true;
        frameStart_ = Clock::now();
    }

    double MeasuredSeconds() const { return measuredNanoseconds_ * 1e-9; }

private:
    using Clock = std::chrono::steady_clock;

    std::vector<double>* frameNanoseconds_;
    bool started_ = false;
    Clock::time_point frameStart_{};
    double measuredNanoseconds_ = 0;
};

}  // namespace zirk::bench
