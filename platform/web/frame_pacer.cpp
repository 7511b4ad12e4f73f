#include "platform/web/frame_pacer.h"

namespace zirk {

bool FramePacer::FrameDue(double nowMs) {
    if (!started_) {
        started_ = true;
        lastFrameMs_ = nowMs;
        return true;
    }
    if (nowMs - lastFrameMs_ < FrameMs - EarlyMs) return false;
    lastFrameMs_ += FrameMs;
    // After a stall (a hidden tab, a slow machine) the game goes on from now, one frame at
    // a time, instead of running the missed frames in a burst.
    if (nowMs - lastFrameMs_ > StallFrames * FrameMs) lastFrameMs_ = nowMs;
    return true;
}

}  // namespace zirk
