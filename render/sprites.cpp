/*
 * Defines the sprites as constants that share one array of four blank characters, so a change to
 * that array shows in all of them.
 */
#include "render/sprite.h"

namespace zirk {

namespace {
const char16_t Blank[4] = {u' ', u' ', u' ', u' '};
}

const Sprite WellFrame = {-11, -42, 0, 0, Blank};
const Sprite WellBackground = {-10, -41, 0, 0, Blank};
const Sprite BlockSprite = {0, 0, 2, 2, Blank};
const Sprite ReadySprite = {-5, 0, 0, 0, Blank};
const Sprite GoSprite = {-2, 0, 0, 0, Blank};
const Sprite BravoSprite = {-3, 0, 0, 0, Blank};
const Sprite FireworkSprite = {-4, -4, 0, 0, Blank};

}  // namespace zirk
