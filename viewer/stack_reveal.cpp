/*
 * Draws a player's stack block by block into the grid it is given. EachBlock walks the field,
 * works out each block's screen position and sums what its callback returns; the two public
 * functions differ only in that callback, one skipping the blocks still in sight.
 */
#include "viewer/stack_reveal.h"

#include "render/playfield_view.h"
#include "render/screen_buffer.h"
#include "render/sprite.h"
#include "state/player_state.h"
#include "state/playfield.h"

namespace zirk {
namespace {

constexpr char16_t MediumShade = 0x2592;
constexpr char16_t HiddenBlockData[] = {MediumShade, MediumShade, MediumShade, MediumShade};
// The game's block: two cells by two rows, drawn at the same place.
constexpr Sprite HiddenBlockSprite = {0, 0, 2, 2, HiddenBlockData};

bool IsBlock(const FieldCell& cell) {
    const uint8_t kind = cell.Kind & CellKind::KindMask;
    return kind != PieceType::Empty && kind != PieceType::Wall;
}

// As the game's drawing of the stack decides, without ageing anything.
bool GameHidesBlock(const FieldCell& cell) {
    // A fading block counts as hidden only once its timer has run down to 0.
    return (cell.Flags & CellFlags::Hidden) != 0 || ((cell.Flags & CellFlags::Fading) && cell.FadeTimer == 0);
}

template <class Draw>
int EachBlock(const PlayerState& player, Draw draw) {
    if (player.Field == nullptr) return 0;
    const Playfield& field = *player.Field;
    // Clamped to the array's size, so a larger count in the player's record cannot index past the
    // field.
    const int rows = player.FieldRows < PlayfieldRows ? player.FieldRows : PlayfieldRows;
    const int columns = player.FieldColumns < PlayfieldColumns ? player.FieldColumns : PlayfieldColumns;
    // Centred on ScreenX by the unclamped width: with ScreenX 320 and 10 columns, left is 240 and
    // column 3 starts at 288. Row 0 is the lowest, each further row 16 higher.
    const int left = player.ScreenX - 16 * (player.FieldColumns / 2);
    const int base = player.ScreenY - 8;
    int written = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const FieldCell& cell = field.At(r, c);
            if (!IsBlock(cell)) continue;
            written += draw(cell, static_cast<int16_t>(left + 16 * c), static_cast<int16_t>(base - 16 * r));
        }
    }
    return written;
}

}  // namespace

int DrawHiddenBlocks(const PlayerState& player, ScreenBuffer& shown) {
    return EachBlock(player, [&](const FieldCell& cell, int16_t x, int16_t y) {
        if (!GameHidesBlock(cell)) return 0;
        return BlitOpaque(shown, HiddenBlockSprite, 0, x, y, BlockColour(cell.Kind & CellKind::KindMask));
    });
}

int DrawWholeStack(const PlayerState& player, ScreenBuffer& shown) {
    return EachBlock(player, [&](const FieldCell& cell, int16_t x, int16_t y) {
        // The shift moves the colour into the background bits, so colour 5 becomes 0x50.
        const uint16_t attribute = static_cast<uint16_t>(BlockColour(cell.Kind & CellKind::KindMask) << 4);
        return BlitOpaque(shown, BlockSprite, 0, x, y, attribute);
    });
}

}  // namespace zirk
