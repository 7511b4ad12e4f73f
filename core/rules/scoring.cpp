/*
 * Turns a lock into points and moves the level on. ScoreClear updates combo and level first, then
 * grade and sections, and computes the points from the results, so the order of its steps matters.
 * AdvanceLevel is the separate step for each piece, which stops short of a section end.
 */
#include "rules/scoring.h"

#include "state/game_records.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "rules/grade.h"
#include "rules/medals.h"

namespace zirk {

namespace {

constexpr int LastSection = SectionCount - 1;

uint32_t HalfRoundedUp(uint32_t value) { return value / 2 + (value % 2 != 0 ? 1 : 0); }
uint32_t QuarterRoundedUp(uint32_t value) { return value / 4 + (value % 4 != 0 ? 1 : 0); }

}  // namespace

uint32_t ScoreClear(PlayerState& player, int n) {
    if (n == 0) {
        player.Combo = 1;
    } else {
        // A single leaves the combo; every further row of the clear adds 2.
        player.Combo = static_cast<uint16_t>(player.Combo + 2 * (n - 1));
        player.Level = static_cast<uint16_t>(player.Level + n);
    }

    AwardGradePoints(player, n);
    UpdateGrade(player);
    if (n > 0) CloseSections(player);

    // Q comes from the raised level, before the cap.
    const uint32_t quarter = QuarterRoundedUp(player.Level);
    if (IsMaster(player) && player.Level >= LevelCap) player.Level = LevelCap;

    const int index = player.PlayerIndex;
    // With raised level 150, 10 soft-drop frames, 5 hard-drop rows, combo 5 and 3 rows: (38 + 10 +
    // 10) * 5 * 3 = 870, and half the level adds 75. With n = 0 the product is 0, so no bonus is
    // added either.
    uint32_t points = (quarter + Input.SoftDropFrames[index] + 2u * Input.HardDropRows[index]) *
                      player.Combo * static_cast<uint32_t>(n);
    if (points != 0) {
        points += HalfRoundedUp(player.Level);
        // Both counters are read as signed: a lock delay above 127 counts as negative.
        const int32_t framesSaved = static_cast<int32_t>(static_cast<int8_t>(player.LockDelay)) -
                                    static_cast<int32_t>(static_cast<int16_t>(player.ActiveFrames));
        if (framesSaved > 0) points += 7u * static_cast<uint32_t>(framesSaved);
    }
    return points;
}

void AdvanceLevel(PlayerState& player) {
    if (IsGameOver(player)) return;
    const int section = player.Section > LastSection ? LastSection : player.Section;
    // An end of 100 gives a limit of 99.
    const uint16_t limit = static_cast<uint16_t>(SectionEnd[section] - 1);
    player.Level = static_cast<uint16_t>(player.Level + 1);
    if (player.Level > limit) player.Level = limit;
}

}  // namespace zirk
