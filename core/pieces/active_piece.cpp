/*
 * Moves the falling piece through one Active frame: turn, shift, drop counters, then gravity and
 * the lock delay. Each step tests the new place against the field and changes the record only if
 * the piece fits, so the later steps start from a valid position. When the lock timer runs out the
 * phase becomes Lock, and DispatchPhase calls StampPiece in the next frame.
 */
#include "pieces/active_piece.h"

#include "state/game_records.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "pieces/collision.h"
#include "state/playfield.h"
#include "pieces/shapes.h"

namespace zirk {

namespace {

constexpr uint16_t FadeFrames = 300;

// Field row of a 16.16 height; the shift is arithmetic, so heights below the floor stay negative.
int16_t RowOf(int32_t y) { return static_cast<int16_t>(y >> 16); }

// Only the whole row of `y` counts, and the stored Rotation is used, so a turn must be stored
// before this is asked.
bool CollidesAt(const PlayerState& player, int32_t y, int column) {
    return PieceCollides(player, RowOf(y), static_cast<int16_t>(column), player.Rotation);
}

// Of the four arrow keys exactly `key` is held; the turn keys do not count.
bool HeldAlone(const PlayerState& player, uint8_t key) {
    return (Input.Held[player.PlayerIndex] & KeyBits::Arrows) == key;
}

struct AutoRepeatRow {
    uint16_t FromLevel;
    uint8_t Delay;  // frames a held direction waits before it repeats
};
constexpr AutoRepeatRow AutoRepeatTable[] = {
    {0, 14},
    {500, 8},
    {FastLevel, 6},
};
static_assert(sizeof(AutoRepeatTable) / sizeof(AutoRepeatTable[0]) == 3,
              "AutoRepeatTable has three rows: from level 0, from 500, from FastLevel");
static_assert(AutoRepeatTable[0].FromLevel == 0 && AutoRepeatTable[0].FromLevel < AutoRepeatTable[1].FromLevel &&
              AutoRepeatTable[1].FromLevel < AutoRepeatTable[2].FromLevel,
              "AutoRepeatTable starts at level 0 and its FromLevel rises row by row");

// The last row whose FromLevel is reached wins, which is why the rows must rise: level 499 gives
// 14 frames, level 500 gives 8.
uint8_t AutoRepeatDelay(uint16_t level) {
    uint8_t delay = AutoRepeatTable[0].Delay;
    for (const AutoRepeatRow& row : AutoRepeatTable) {
        if (level >= row.FromLevel) {
            delay = row.Delay;
        }
    }
    return delay;
}

enum class Shift : uint8_t { None, Left, Right };

// Returns `direction` if this key moves the piece in this frame, else `current`, the answer of the
// key asked before. With a delay of 14, the press moves at once and zeroes ShiftTimer, the next 14
// held frames only count, and from the 15th on the piece moves every frame, as the timer stays at
// 14.
Shift ShiftDirection(PlayerState& player, uint8_t key, Shift direction, Shift current, uint8_t delay) {
    if ((Input.Held[player.PlayerIndex] & key) == 0) {
        return current;
    }
    if (Input.Pressed[player.PlayerIndex] & key) {
        player.ShiftTimer = 0;
        return direction;
    }
    if (player.ShiftTimer >= delay) {
        return direction;
    }
    ++player.ShiftTimer;
    return current;
}

}  // namespace

void UpdateActivePiece(PlayerState& player) {
    const uint8_t pressed = Input.Pressed[player.PlayerIndex];
    bool turned = false;
    if (pressed & (KeyBits::A | KeyBits::D)) {
        // The mask wraps both ways: 3 + 1 gives 0, and below 0 - 1 gives 3.
        const uint8_t rotation = (player.Rotation + 1) & 3;
        if (TryRotate(player, rotation)) {
            player.Rotation = rotation;
            ++player.RotationCount;
            turned = true;
        }
    }
    // Tried only if the first turn did not happen, so A and S pressed together never turn the
    // piece twice.
    if (!turned && (pressed & KeyBits::S)) {
        const uint8_t rotation = (player.Rotation - 1) & 3;
        if (TryRotate(player, rotation)) {
            player.Rotation = rotation;
            ++player.RotationCount;
        }
    }

    ShiftPiece(player);

    if (HeldAlone(player, KeyBits::Down)) {
        ++Input.SoftDropFrames[player.PlayerIndex];
    } else if (HeldAlone(player, KeyBits::Up)) {
        // FallTo only measures here; the piece moves in the gravity step below. TwentyG gives 0 to
        // 20 rows, which fits the byte, and only the longest drop is kept.
        const int rows = RowOf(player.PieceY) - RowOf(FallTo(player, TwentyG));
        uint8_t& best = Input.HardDropRows[player.PlayerIndex];
        if (rows > best) {
            best = static_cast<uint8_t>(rows);
        }
    }

    ApplyGravityAndLock(player, TwentyG);
}

// Finds the first blocked cell of the turned shape, reading each row from the left, since its
// column decides whether a kick may be tried. A true result may come with a changed PieceX, so the
// caller has to store the rotation at once or position and rotation no longer match.
bool TryRotate(PlayerState& player, uint8_t newRotation) {
    const int top = RowOf(player.PieceY);
    int blockedColumn = -1;  // grid column of the first blocked cell, rows top down
    for (int k = 0; k < 4 && blockedColumn < 0; ++k) {
        const int fieldRow = top - k;
        // Rows outside the grid are skipped, which also keeps At within its bounds.
        if (fieldRow < 0 || fieldRow >= player.FieldRows) {
            continue;
        }
        for (int j = 0; j < 4; ++j) {
            const int fieldColumn = player.PieceX + j;
            if (!ShapeCell(player.CurrentPiece, newRotation, k, j) || fieldColumn < 0) {
                continue;
            }
            // The right edge is tested first, so At is not asked for a column past the grid.
            if (fieldColumn >= player.FieldColumns || IsOccupied(player.Field->At(fieldRow, fieldColumn))) {
                blockedColumn = j;
                break;
            }
        }
    }
    if (blockedColumn < 0) {
        return true;
    }
    // A block in the middle column means the turn itself is in the way; a kick would not help.
    if (player.CurrentPiece == PieceType::I || blockedColumn == 1) {
        return false;
    }
    const int16_t row = static_cast<int16_t>(top);
    // Right is tried before left, so a piece that fits on both sides goes right: PieceX 4 becomes
    // 5.
    if (!PieceCollides(player, row, static_cast<int16_t>(player.PieceX + 1), newRotation)) {
        ++player.PieceX;
        return true;
    }
    if (!PieceCollides(player, row, static_cast<int16_t>(player.PieceX - 1), newRotation)) {
        --player.PieceX;
        return true;
    }
    return false;
}

void ShiftPiece(PlayerState& player) {
    const uint8_t delay = AutoRepeatDelay(player.Level);
    Shift direction = Shift::None;
    // Right is asked last and wins if both keys want to move. Both share ShiftTimer, so holding
    // the two counts it up twice in a frame.
    direction = ShiftDirection(player, KeyBits::Left, Shift::Left, direction, delay);
    direction = ShiftDirection(player, KeyBits::Right, Shift::Right, direction, delay);

    // A blocked shift does not reset ShiftTimer, so a charged direction moves the piece as soon as
    // the way is free.
    if (direction == Shift::Left && !CollidesAt(player, player.PieceY, player.PieceX - 1)) {
        --player.PieceX;
    } else if (direction == Shift::Right && !CollidesAt(player, player.PieceY, player.PieceX + 1)) {
        ++player.PieceX;
    }
}

// Takes off the fraction first, then whole rows one at a time, so that a fast fall cannot jump
// through a block. From 0x15FFFF with row 3 the lowest free one, TwentyG takes 18 steps and gives
// 0x03FFFF.
int32_t FallTo(const PlayerState& player, int32_t gravity) {
    int32_t y = player.PieceY - (gravity & 0xFFFF);
    // This height is already blocked and is returned as it is; the caller must test it before
    // using it.
    if (CollidesAt(player, y, player.PieceX)) {
        return y;
    }
    for (int32_t step = gravity >> 16; step > 0; --step) {
        if (CollidesAt(player, y - FixedOne, player.PieceX)) {
            break;
        }
        y -= FixedOne;
    }
    return y;
}

void ApplyGravityAndLock(PlayerState& player, int32_t gravity) {
    const int32_t y = FallTo(player, gravity);
    if (!CollidesAt(player, y, player.PieceX)) {
        // Only falling to a lower row refills the timer; a turn or shift at the same height does
        // not. The landing frame already uses up one: a LockDelay of 30 leaves 29.
        if (RowOf(y) < RowOf(player.PieceY)) {
            player.LockTimer = static_cast<int8_t>(player.LockDelay);
        }
        player.PieceY = y;
    }

    if (CollidesAt(player, player.PieceY - FixedOne, player.PieceX)) {
        if (player.LockTimer != 0) {
            --player.LockTimer;
        }
        // A full fraction keeps a resting piece in its row when a fractional gravity is
        // subtracted: 0x00038000 becomes 0x0003FFFF. The unsigned mask works on the bits of
        // negative heights too.
        player.PieceY = static_cast<int32_t>((static_cast<uint32_t>(player.PieceY) & 0xFFFF0000u) | 0xFFFFu);
        const uint8_t index = player.PlayerIndex;
        // Down ends the delay at once. From FastLevel on it must have been released since the last
        // lock, or a key still held would lock the next piece too.
        if (HeldAlone(player, KeyBits::Down) && (player.Level < FastLevel || Input.DownReleased[index] == 1)) {
            player.LockTimer = 0;
        }
    }

    if (player.LockTimer > 0) {
        return;
    }
    player.LockTimer = 0;
    player.Phase = GamePhase::Lock;
    Input.DownReleased[player.PlayerIndex] = 0;
    player.StateFlags &= ~StateFlags::ShowGhost;
}

// Writes over whatever the cells held, which matters when SpawnPiece stamps a piece that overlaps
// the stack. Only Invisible mode gives the blocks a fade time; otherwise flags and time are 0.
void StampPiece(PlayerState& player) {
    const bool fades = (player.ModeFlags & ModeFlags::Invisible) != 0;
    const int top = RowOf(player.PieceY);
    for (int k = 0; k < 4; ++k) {
        // Shape rows count downwards and field rows upwards, hence the minus.
        const int fieldRow = top - k;
        if (fieldRow < 0 || fieldRow >= player.FieldRows) {
            continue;
        }
        for (int j = 0; j < 4; ++j) {
            const int fieldColumn = player.PieceX + j;
            // Placements never reach past the walls; the guard keeps a bad one inside the grid.
            if (ShapeCell(player.CurrentPiece, player.Rotation, k, j) && fieldColumn >= 0 &&
                fieldColumn < player.FieldColumns) {
                player.Field->At(fieldRow, fieldColumn) = FieldCell{
                    fades ? CellFlags::Fading : uint8_t{0},
                    static_cast<uint8_t>(CellKind::JustLocked | player.CurrentPiece),
                    fades ? FadeFrames : uint16_t{0},
                };
            }
        }
    }
}

}  // namespace zirk
