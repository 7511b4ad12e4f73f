#pragma once

namespace zirk {

// The frame wait for a host that cannot wait: asked at each display refresh how many 60 Hz
// frames may run. A frame is due once 1/60 s has passed since the previous one ended, as
// the console's wait has it; the previous one is taken to end on its own schedule rather
// than at the refresh that ran it, so 120 and 144 Hz displays keep 60, and a display or a
// device slower than 60 Hz gets several frames in one refresh.
class FramePacer {
public:
    static constexpr double FrameMs = 1000.0 / 60.0;
    // Refresh times jitter around their period; a refresh this early still runs the frame.
    static constexpr double EarlyMs = 1.0;
    // The most frames one refresh runs. A device ten times slower than a desktop was given
    // refreshes 50 ms apart, often 100 ms and more: four a refresh fell behind there.
    static constexpr int MostFramesPerRefresh = 6;
    // Further behind than this (a hidden tab, a long pause), the schedule starts again from
    // now instead of making up the frames in a burst. A slow device's refreshes come 100 to
    // 200 ms apart at times; it makes those up over the next few refreshes.
    static constexpr double StallMs = 1000;

    // How many frames should run at nowMs, 0 to MostFramesPerRefresh; the first call says 1.
    int FramesDue(double nowMs);
    // The next call starts the schedule again, as the first does.
    void Restart() { started_ = false; }

private:
    bool started_ = false;
    double lastFrameMs_ = 0;
};

}  // namespace zirk
