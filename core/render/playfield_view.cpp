/*
 * Draws a player's well, stack and pieces. Wells and pieces become queue requests; the stack is
 * drawn directly when its request comes up in RunDrawQueue, so it shows the field as it is then.
 * Drawing the stack also ages it: flash and fade times count drawings, and a second drawing in a
 * frame would run them twice as fast. A cell is 16 eighths wide and high, and rows count upwards
 * from the floor while screen Y grows downwards.
 */
#include "render/playfield_view.h"

#include "state/player_state.h"
#include "pieces/active_piece.h"
#include "state/playfield.h"
#include "pieces/shapes.h"
#include "render/draw_queue.h"
#include "render/sprite.h"

namespace zirk {

namespace {

// Indexed by piece type: I Z S J L O T from index 2.
constexpr uint8_t PieceColours[] = {
    0,  // Empty
    0,  // Wall
    4,  // I red
    2,  // Z green
    5,  // S magenta
    1,  // J blue
    4,  // L red
    6,  // O dark yellow
    3,  // T cyan
};
static_assert(sizeof(PieceColours) == PieceType::T + 1,
              "PieceColours needs one colour per PieceType, Empty to T");

constexpr uint16_t WellDepth = 80;
constexpr uint16_t BackgroundDepth = 60;
constexpr uint16_t PieceDepth = 100;
constexpr uint16_t FlashAttribute = 0xF0;  // white background
constexpr int8_t NextBrightness = 9;
constexpr int8_t GhostBrightness = 4;

int16_t Narrow(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

uint8_t BlockColour(uint8_t kind) {
    return kind < sizeof(PieceColours) ? PieceColours[kind] : 0;
}

int8_t TimerBrightness(int16_t s) {
    if (s <= 0) return 0;
    // DrawSprite brightens above 5, so small timers can flicker: 11 gives 4 + 1 + 1 = 6, bright,
    // but 10 gives 4 + 1 + 0 = 5, plain. A timer of 30 reaches 9 and is capped at 8.
    const int level = 4 + (s % 256) / 6 + (s % 10 != 0 ? 1 : 0);
    return static_cast<int8_t>(level < 8 ? level : 8);
}

int8_t ViewBrightness(const PlayerState& player, PieceView view) {
    switch (view) {
        case PieceView::PlayView: return TimerBrightness(player.LockTimer);
        case PieceView::NextView: return NextBrightness;
        case PieceView::GhostView: return GhostBrightness;
    }
    return 0;
}

// The block request is followed back to player later, so player must outlive the queue's next run.
void DrawWell(const PlayerState& player) {
    const int16_t x = player.ScreenX;
    const int16_t y = player.ScreenY;
    // Lines white on grey (0x7F); the inner spaces stay transparent.
    QueueDraw(&WellFrame, x, y, WellDepth, 0, 0x0007, DrawFlags::Framed, FixedOne, FixedOne, &player);
    // The sprite is only a non-null placeholder: DrawStack draws the blocks.
    QueueDraw(&BlockSprite, x, y, WellDepth, 0, 0, DrawFlags::StackRequest | DrawFlags::Solid, FixedOne,
              FixedOne, &player);
    QueueDraw(&WellBackground, x, y, BackgroundDepth, 0, 0, DrawFlags::Framed, FixedOne, FixedOne, &player);
}

void DrawPiece(const PlayerState& player, PieceView view) {
    const bool next = view == PieceView::NextView;
    const uint8_t type = next ? player.NextPiece : player.CurrentPiece;
    // This also keeps the type - 2 in ShapeCell and the colour index inside their tables.
    if (type < PieceType::I || type > PieceType::T) return;  // no piece dealt yet
    const uint8_t rotation = next ? 0 : player.Rotation;
    const int32_t column = next ? 4 : player.PieceX;
    const int32_t halfColumns = player.FieldColumns / 2;

    // DrawStack offsets by the same half width, which keeps piece and stack aligned: with 12
    // columns, column 4 lies 32 eighths left of ScreenX.
    const int16_t leftX = Narrow(player.ScreenX + 16 * (column - halfColumns));
    int16_t topY = 0;
    if (next) {
        topY = Narrow(player.ScreenY - 16 * player.FieldRows - 32);
    } else {
        const int32_t height = view == PieceView::GhostView ? FallTo(player, TwentyG) : player.PieceY;
        // The fraction is dropped: 0x15FFFF is row 21, which puts topY 344 eighths above ScreenY.
        const int32_t row = height >> 16;  // integer part of 16.16 rows
        topY = Narrow(player.ScreenY - 8 - 16 * row);
    }
    const uint16_t colourWord = ColourWord(ViewBrightness(player, view), PieceColours[type]);

    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 4; ++j) {
            if (!ShapeCell(type, rotation, k, j)) continue;
            QueueDraw(&BlockSprite, Narrow(leftX + 16 * j), Narrow(topY + 16 * k), PieceDepth, 0, colourWord,
                      DrawFlags::Tiled | DrawFlags::Solid, FixedOne, FixedOne, nullptr);
        }
    }
}

namespace {

// Ages one block by a drawing; returns whether it is drawn, and its attribute.
bool AgeBlock(FieldCell& cell, uint16_t& attribute) {
    const uint8_t kind = cell.Kind & CellKind::KindMask;
    if (kind == PieceType::Empty || kind == PieceType::Wall) return false;

    if (cell.Kind & CellKind::LockFlash) {
        attribute = FlashAttribute;
        // A count of 3 gives three white drawings: 3 to 2, 2 to 1, then the flag goes. A count of
        // 0 or 1 gives one.
        const uint8_t flashesLeft = (cell.Kind & CellKind::FlashCountMask) >> 4;
        if (flashesLeft <= 1)
            cell.Kind = static_cast<uint8_t>(cell.Kind & ~CellKind::LockFlash);
        else
            cell.Kind = static_cast<uint8_t>(cell.Kind - CellKind::FlashCountOne);
    } else {
        attribute = static_cast<uint16_t>(BlockColour(kind) << 4);
        // Fading waits for the flash to end. FadeTimer 3 gives two more drawings, at 2 and 1; at 0
        // the block is gone, and the next pass sets Hidden.
        if (cell.Flags & CellFlags::Fading) {
            if (cell.FadeTimer > 0)
                --cell.FadeTimer;
            else
                cell.Flags |= CellFlags::Hidden;
        }
    }
    // These tests cover flashing blocks too, so a hidden one counts down its flash unseen.
    if (cell.Flags & CellFlags::Hidden) return false;
    return !((cell.Flags & CellFlags::Fading) && cell.FadeTimer == 0);
}

}  // namespace

int DrawStack(ScreenBuffer& screen, const PlayerState& player, int16_t x, int16_t y) {
    if (player.Field == nullptr) return 0;
    Playfield& field = *player.Field;
    // The clamps keep r and c inside the field and the local arrays when the player's sizes are
    // larger.
    const int rows = player.FieldRows < PlayfieldRows ? player.FieldRows : PlayfieldRows;
    const int columns = player.FieldColumns < PlayfieldColumns ? player.FieldColumns : PlayfieldColumns;
    const int16_t left = Narrow(x - 16 * (player.FieldColumns / 2));
    const int16_t base = Narrow(y - 8);

    int written = 0;
    for (int c = 0; c < columns; ++c) {
        // Decided from the top row down, then drawn from the floor up.
        bool drawn[PlayfieldRows] = {};
        uint16_t attributes[PlayfieldRows] = {};
        for (int r = rows - 1; r >= 0; --r) drawn[r] = AgeBlock(field.At(r, c), attributes[r]);
        for (int r = 0; r < rows; ++r) {
            if (!drawn[r]) continue;
            // The colour sits in the background half of the attribute, so spaces must be written
            // too.
            written += BlitOpaque(screen, BlockSprite, 0, Narrow(left + 16 * c), Narrow(base - 16 * r),
                                  attributes[r]);
        }
    }
    return written;
}

}  // namespace zirk
