#pragma once
#include <cstdint>

#include "state/draw_requests.h"

namespace zirk {

struct Sprite;
struct PlayerState;
struct ScreenBuffer;

void QueueDraw(const Sprite* sprite, int16_t x, int16_t y, uint16_t depth, uint16_t frame,
               uint16_t colourWord, uint8_t drawFlags, int32_t repeatX, int32_t repeatY,
               const PlayerState* player);
// Draws every queued request in list order into the screen and empties the queue.
int RunDrawQueue(ScreenBuffer& screen);

}  // namespace zirk
