/*
 * Defines the one shared draw queue; queueing a draw leaves it as it is, and running it leaves the
 * screen alone and returns 0.
 */
#include "render/draw_queue.h"

namespace zirk {

DrawQueue Draws;

void QueueDraw(const Sprite* sprite, int16_t x, int16_t y, uint16_t depth, uint16_t frame,
               uint16_t colourWord, uint8_t drawFlags, int32_t repeatX, int32_t repeatY,
               PlayerState* player) {
    (void)sprite; (void)x; (void)y; (void)depth; (void)frame; (void)colourWord; (void)drawFlags;
    (void)repeatX; (void)repeatY; (void)player;
}
int RunDrawQueue(ScreenBuffer& screen) { (void)screen; return 0; }

}  // namespace zirk
