/*
 * Finds, scores and empties full rows after a piece has locked, then closes the gaps once a delay
 * has run out. ResolveLock does the first half and leaves the rows as a bit mask in ClearedRows,
 * bit r for row r; CollapseRows, the LineClear handler, consumes that mask and goes on to the
 * entry delay. Row 0 and the two outer columns are the border and are never written here.
 */
#include "rules/line_clear.h"

#include "state/delays.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "render/effects.h"
#include "rules/game_flow.h"
#include "rules/medals.h"
#include "rules/scoring.h"

namespace zirk {

namespace {

constexpr uint32_t AllClearMultiplier = 4;

// Rows 1..FieldRows-2, the part of the well that can hold full rows.
int TopTestedRow(const PlayerState& player) { return player.FieldRows - 2; }
int LastInteriorColumn(const PlayerState& player) { return player.FieldColumns - 2; }

bool IsRowFull(const PlayerState& player, int row) {
    for (int column = 1; column <= LastInteriorColumn(player); ++column) {
        if (!IsOccupied(player.Field->At(row, column))) return false;
    }
    return true;
}

// Every row from `row` up falls by one; the open top row is left empty.
void DropRowsOnto(PlayerState& player, int row) {
    Playfield& field = *player.Field;
    // Working upwards, each row is copied down before it is itself overwritten. The last pass, r =
    // FieldRows - 2, reads the open top row, so blocks there fall too.
    for (int r = row; r <= TopTestedRow(player); ++r) {
        for (int column = 1; column <= LastInteriorColumn(player); ++column) {
            FieldCell& cell = field.At(r, column);
            cell = field.At(r + 1, column);
            cell.Kind = static_cast<uint8_t>(cell.Kind & ~CellKind::LockFlash);
        }
    }
    const int topRow = player.FieldRows - 1;
    for (int column = 1; column <= LastInteriorColumn(player); ++column) field.At(topRow, column) = FieldCell{};
}

}  // namespace

// Once the game is over, full rows are still erased and the phase still moves on, but the score
// and the medals stay as they are.
void ResolveLock(PlayerState& player) {
    uint32_t mask = 0;
    int fullRows = 0;
    for (int row = 1; row <= TopTestedRow(player); ++row) {
        if (!IsRowFull(player, row)) continue;
        mask |= 1u << row;
        ++fullRows;
    }

    uint32_t points = 0;
    if (!IsGameOver(player)) points = ScoreClear(player, fullRows);
    if (fullRows > 0) EraseRows(player, mask);

    if (!IsGameOver(player)) {
        // 64 bits wide, so the sum cannot wrap before it is compared with ScoreCap.
        uint64_t score = player.Score;
        // Tested after the erase, or the full rows would hide an empty well. An all clear adds
        // four times the points in place of the single amount, not on top of it.
        if (IsWellEmpty(player)) {
            StartAllClearEffect(player);
            score += static_cast<uint64_t>(AllClearMultiplier) * points;
        } else {
            score += points;
        }
        player.Score = score > ScoreCap ? ScoreCap : static_cast<uint32_t>(score);
    }

    if (mask != 0) {
        player.ClearedRows = mask;
        EnterLineClear(player);
    } else {
        EnterEntryDelay(player, false);
    }

    // Recounted after the erase and before the medals, two of which judge the board by BlockCount.
    player.BlockCount = CountBlocks(player);

    if (!IsGameOver(player)) {
        UpdateAllClearMedal(player);
        UpdateRecoveryMedal(player);
        UpdateRotateMedal(player);
    }
}

void EraseRows(PlayerState& player, uint32_t rowsMask) {
    int debrisIndex = 0;
    for (int row = 1; row <= TopTestedRow(player); ++row) {
        if ((rowsMask & (1u << row)) == 0) continue;
        // The debris takes its look from the blocks, so it starts before they go.
        StartRowDebris(player, row, debrisIndex);
        ++debrisIndex;
        for (int column = 1; column <= LastInteriorColumn(player); ++column) {
            FieldCell& cell = player.Field->At(row, column);
            cell.Flags = 0;
            cell.Kind = 0;
        }
    }
}

void CollapseRows(PlayerState& player) {
    --player.PhaseTimer;
    if (player.PhaseTimer != 0) return;

    // Only rows 1..FieldRows-2 can have been cleared; a stray bit would never be consumed.
    const uint32_t validRows = ((1u << (TopTestedRow(player) + 1)) - 1) & ~1u;
    uint32_t remaining = player.ClearedRows & validRows;
    int row = 1;
    while (remaining != 0) {
        // For rows 1 and 3 the mask is 0b1010: row 1 is closed and the rest shifts to 0b100; bit 1
        // is now clear, so row becomes 2, where the old row 3 lies, and that is closed as well.
        if ((remaining & (1u << row)) != 0) {
            DropRowsOnto(player, row);
            // The rows above are now one lower; the row that fell into `row` is looked at next.
            remaining = (remaining & ~(1u << row)) >> 1;
        } else {
            ++row;
        }
    }
    player.ClearedRows = 0;

    EnterEntryDelay(player, true);
    // Comes last so that Completed replaces the phase chosen before it.
    if (!IsGameOver(player)) CheckFinish(player);
}

bool IsWellEmpty(const PlayerState& player) {
    for (int row = 1; row <= TopTestedRow(player); ++row) {
        for (int column = 1; column <= LastInteriorColumn(player); ++column) {
            if (IsOccupied(player.Field->At(row, column))) return false;
        }
    }
    return true;
}

uint16_t CountBlocks(const PlayerState& player) {
    uint16_t blocks = 0;
    for (int row = 1; row <= TopTestedRow(player); ++row) {
        for (int column = 1; column <= LastInteriorColumn(player); ++column) {
            if ((player.Field->At(row, column).Kind & CellKind::KindMask) != 0) ++blocks;
        }
    }
    return blocks;
}

}  // namespace zirk
