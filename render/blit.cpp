/*
 * Each of the three drawing calls takes the screen, a sprite, a frame and a signed position,
 * returns 0 and leaves the screen as it was, so a caller that adds up the results gets nothing
 * added by any of them.
 */
#include "render/screen_buffer.h"
#include "render/sprite.h"

namespace zirk {

int BlitOpaque(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
               uint16_t attribute) {
    (void)screen; (void)sprite; (void)frame; (void)x; (void)y; (void)attribute;
    return 0;
}
int BlitTransparent(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
                    uint16_t attribute) {
    (void)screen; (void)sprite; (void)frame; (void)x; (void)y; (void)attribute;
    return 0;
}
int DrawSprite(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
               uint16_t colourWord, uint8_t drawFlags, int32_t repeatX, int32_t repeatY) {
    (void)screen; (void)sprite; (void)frame; (void)x; (void)y; (void)colourWord; (void)drawFlags;
    (void)repeatX; (void)repeatY;
    return 0;
}

}  // namespace zirk
