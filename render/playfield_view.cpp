/*
 * Holds the colour index of each piece type, looked up directly by type number; the drawing calls
 * change neither player nor screen.
 */
#include "render/playfield_view.h"

#include "game/player_state.h"

namespace zirk {

const uint8_t PieceColours[9] = {0, 0, 4, 2, 5, 1, 4, 6, 3};

void DrawWell(PlayerState& player) { (void)player; }
void DrawPiece(PlayerState& player, PieceView view) { (void)player; (void)view; }
int DrawStack(ScreenBuffer& screen, PlayerState& player, int16_t x, int16_t y) {
    (void)screen; (void)player; (void)x; (void)y;
    return 0;
}

}  // namespace zirk
