/*
 * Counts due frames by moving lastFrameMs_ in whole frames: 33 ms after it, two run, leaving it
 * 0.33 ms ahead.
 */
#include "platform/web/frame_pacer.h"

namespace zirk {

int FramePacer::FramesDue(double nowMs) {
    if (!started_ || nowMs - lastFrameMs_ > StallMs) {
        started_ = true;
        lastFrameMs_ = nowMs;
        return 1;
    }
    int due = 0;
    while (due < MostFramesPerRefresh && nowMs - lastFrameMs_ >= FrameMs - EarlyMs) {
        lastFrameMs_ += FrameMs;
        ++due;
    }
    return due;
}

}  // namespace zirk
