#pragma once

namespace zirk {

// The frame wait for a host that cannot wait: asked at each display refresh whether a
// 60 Hz frame may start. A frame is due once 1/60 s has passed since the previous one
// ended, as the console's wait has it; the previous one is taken to end on its own
// schedule rather than at the refresh that ran it, so 120 and 144 Hz displays keep 60.
class FramePacer {
public:
    static constexpr double FrameMs = 1000.0 / 60.0;
    // Refresh times jitter around their period; a refresh this early still runs the frame.
    static constexpr double EarlyMs = 1.0;
    // Further behind than this, the schedule starts again from now.
    static constexpr double StallFrames = 4;

    // True when a frame should run at nowMs; the first call always says yes.
    bool FrameDue(double nowMs);

private:
    bool started_ = false;
    double lastFrameMs_ = 0;
};

}  // namespace zirk
