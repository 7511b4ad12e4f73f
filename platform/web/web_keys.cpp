/*
 * Tracks held keys apart from those pressed since the last sample, so a quick tap still reaches
 * one frame.
 */
#include "platform/web/web_keys.h"

namespace zirk {

void WebKeys::Press(uint8_t bit) {
    down_ |= bit;
    pressedSinceSample_ |= bit;
}

void WebKeys::Release(uint8_t bit) { down_ &= static_cast<uint8_t>(~bit); }

void WebKeys::ReleaseAll() { down_ = 0; }

uint8_t WebKeys::Sample() {
    const uint8_t bits = down_ | pressedSinceSample_;
    pressedSinceSample_ = 0;
    return bits;
}

}  // namespace zirk
