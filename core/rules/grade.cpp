/*
 * Turns cleared rows into grade progress in two layers: points fill up to 100 and then raise
 * InternalGrade by one, and Grade climbs a threshold table as InternalGrade grows. A clear is
 * worth its table points times a combo factor and a level factor. DecayGradePoints drains the
 * points again, faster at higher internal grades, but a grade once gained is kept. UpdateGrade
 * reads what AwardGradePoints wrote, so a new grade appears only once it runs afterwards.
 */
#include "rules/grade.h"

#include "state/player_state.h"
#include "state/table_checks.h"
#include "rules/medals.h"

namespace zirk {

namespace {

constexpr uint8_t HighestGradeRow = 50;
constexpr uint8_t HighestInternalGrade = 52;
constexpr uint8_t LastComboRow = 9;
constexpr uint8_t PointsPerGrade = 100;

struct GradeRow {
    uint8_t Points[4];     // for 1, 2, 3 and 4 rows
    uint8_t DecayInterval; // frames per lost point
};

// Points for 1..4 rows and the decay interval, by internal grade; HighestGradeRow for anything higher.
constexpr GradeRow GradeTable[] = {
    {{10, 20, 40, 50}, 125},  // 0
    {{10, 20, 30, 40}, 80},  // 1
    {{10, 20, 30, 40}, 80},  // 2
    {{10, 15, 30, 40}, 50},  // 3
    {{10, 15, 20, 40}, 45},  // 4
    {{5, 15, 20, 30}, 45},  // 5
    {{5, 10, 20, 30}, 45},  // 6
    {{5, 10, 15, 30}, 40},  // 7
    {{5, 10, 15, 30}, 40},  // 8
    {{5, 10, 15, 30}, 40},  // 9
    {{2, 12, 13, 30}, 40},  // 10
    {{2, 12, 13, 30}, 40},  // 11
    {{2, 12, 13, 30}, 30},  // 12
    {{2, 12, 13, 30}, 30},  // 13
    {{2, 12, 13, 30}, 30},  // 14
    {{2, 12, 13, 30}, 20},  // 15
    {{2, 12, 13, 30}, 20},  // 16
    {{2, 12, 13, 30}, 20},  // 17
    {{2, 12, 13, 30}, 20},  // 18
    {{2, 12, 13, 30}, 20},  // 19
    {{2, 12, 13, 30}, 15},  // 20
    {{2, 12, 13, 30}, 15},  // 21
    {{2, 12, 13, 30}, 15},  // 22
    {{2, 12, 13, 30}, 15},  // 23
    {{2, 12, 13, 30}, 15},  // 24
    {{2, 12, 13, 30}, 15},  // 25
    {{2, 12, 13, 30}, 15},  // 26
    {{2, 12, 13, 30}, 15},  // 27
    {{2, 12, 13, 30}, 15},  // 28
    {{2, 12, 13, 30}, 15},  // 29
    {{2, 12, 13, 30}, 10},  // 30
    {{2, 12, 13, 30}, 10},  // 31
    {{2, 12, 13, 30}, 10},  // 32
    {{2, 12, 13, 30}, 10},  // 33
    {{2, 12, 13, 30}, 10},  // 34
    {{2, 12, 13, 30}, 10},  // 35
    {{2, 12, 13, 30}, 10},  // 36
    {{2, 12, 13, 30}, 10},  // 37
    {{2, 12, 13, 30}, 10},  // 38
    {{2, 12, 13, 30}, 10},  // 39
    {{2, 12, 13, 30}, 10},  // 40
    {{2, 12, 13, 30}, 10},  // 41
    {{2, 12, 13, 30}, 10},  // 42
    {{2, 12, 13, 30}, 10},  // 43
    {{2, 12, 13, 30}, 10},  // 44
    {{2, 12, 13, 30}, 10},  // 45
    {{2, 12, 13, 30}, 10},  // 46
    {{2, 12, 13, 30}, 10},  // 47
    {{2, 12, 13, 30}, 10},  // 48
    {{2, 12, 13, 30}, 10},  // 49
    {{2, 12, 13, 30}, 10},  // 50
};
static_assert(CountOf(GradeTable) == HighestGradeRow + 1, "GradeTable needs rows 0 to HighestGradeRow");

// A zero would stop the points or the decay altogether: rows left short are caught here.
constexpr bool GradeRowsFilled() {
    for (const GradeRow& row : GradeTable) {
        for (uint8_t points : row.Points) {
            if (points == 0) return false;
        }
        if (row.DecayInterval == 0) return false;
    }
    return true;
}
static_assert(GradeRowsFilled(), "every GradeTable row needs non-zero points and a decay interval");

// Tenths, by ChainCount before the clear is counted, and rows 1..4.
constexpr uint8_t ComboTable[][4] = {
    {10, 10, 10, 10},
    {10, 12, 14, 15},
    {10, 12, 15, 18},
    {10, 14, 16, 20},
    {10, 14, 17, 22},
    {10, 14, 18, 23},
    {10, 14, 19, 24},
    {10, 15, 20, 25},
    {10, 15, 21, 26},
    {10, 20, 25, 30},
};
static_assert(CountOf(ComboTable) == LastComboRow + 1, "ComboTable needs rows 0 to LastComboRow");

// A factor below 1.0 would take points away; a row left short is zero-filled and caught here.
constexpr bool ComboFactorsAtLeastOne() {
    for (const auto& row : ComboTable) {
        for (uint8_t tenths : row) {
            if (tenths < 10) return false;
        }
    }
    return true;
}
static_assert(ComboFactorsAtLeastOne(), "a ComboTable factor below 10 tenths would shrink the points");

// Grade g rises while InternalGrade is above GradeThreshold[g].
constexpr uint8_t GradeThreshold[] = {
    0,   // "9"
    1,   // "8"
    2,   // "7"
    3,   // "6"
    4,   // "5"
    6,   // "4"
    8,   // "3"
    11,  // "2"
    14,  // "1"
    17,  // "S1"
    18,  // "S2"
    19,  // "S3"
    22,  // "S4"
    24,  // "S5"
    26,  // "S6"
    28,  // "S7"
    30,  // "S8"
};
static_assert(CountOf(GradeThreshold) == GradeCap && StrictlyRising(GradeThreshold),
              "GradeThreshold needs GradeCap thresholds, strictly rising");
static_assert(GradeThreshold[GradeCap - 1] < HighestInternalGrade,
              "the last GradeThreshold must be reachable below HighestInternalGrade");

// Internal grades 51 and 52 have no row of their own and share row 50.
const GradeRow& CurrentGradeRow(const PlayerState& player) {
    const uint8_t grade = player.Grading.InternalGrade;
    return GradeTable[grade > HighestGradeRow ? HighestGradeRow : grade];
}

// Tested from the highest step down, so the first match decides: level 499 gives 2, level 500
// gives 3.
uint32_t LevelFactor(uint16_t level) {
    if (level >= 750) return 4;
    if (level >= 500) return 3;
    if (level >= 250) return 2;
    return 1;
}

}  // namespace

// A call without rows ends the chain. For a clear, the grade row and ChainCount are read before
// this clear changes them, so it is scored on the state it found.
void AwardGradePoints(PlayerState& player, int n) {
    GradingRecord& grading = player.Grading;
    if (n <= 0) {
        player.ChainCount = 0;
        player.PreviousCombo = 0;
        return;
    }
    // Only exactly four rows count for the skill medal, although more than four would be scored
    // like four.
    if (n == 4) UpdateSkillMedal(player);

    // A lock spans at most four rows; anything more is scored on the four-row column.
    const int column = (n > 4 ? 4 : n) - 1;
    const uint32_t base = CurrentGradeRow(player).Points[column];
    const uint8_t chain = player.ChainCount > LastComboRow ? LastComboRow : player.ChainCount;
    const uint32_t product = base * ComboTable[chain][column];
    // Tenths are rounded up before the level factor applies: three rows at internal grade 7 with
    // ChainCount 2 give 15 * 15 = 225, so 23, and level 500 makes that 69.
    uint32_t points = product / 10 + (product % 10 != 0 ? 1 : 0);
    points *= LevelFactor(player.Level);

    const uint32_t sum = grading.GradePoints + points;
    // Compared while still 32 bits wide, since one clear can exceed a byte: 50 points at factor
    // 3.0 and level 750 come to 600.
    if (sum >= PointsPerGrade) {
        // Points beyond the next grade are lost.
        if (grading.InternalGrade < HighestInternalGrade) ++grading.InternalGrade;
        grading.GradePoints = 0;
        // A new grade starts with its full decay interval; a clear that brings no new grade leaves
        // the timer running.
        grading.GradeDecayTimer = 0;
    } else {
        grading.GradePoints = static_cast<uint8_t>(sum);
    }

    // The chain grows only on a clear of two or more rows that also lengthens Combo; a single row
    // neither extends nor ends it. UpdateComboMedal tests ChainCount for equality, so it has to
    // follow each step.
    if (n >= 2 && player.PreviousCombo < player.Combo) {
        ++player.ChainCount;
        UpdateComboMedal(player);
    }
    player.PreviousCombo = player.Combo;
}

void DecayGradePoints(PlayerState& player) {
    GradingRecord& grading = player.Grading;
    // A running combo pauses the drain without resetting the timer. The zero test also keeps
    // GradePoints from wrapping below 0.
    if (player.Combo > 1 || grading.GradePoints == 0) return;
    ++grading.GradeDecayTimer;
    if (grading.GradeDecayTimer >= CurrentGradeRow(player).DecayInterval) {
        --grading.GradePoints;
        grading.GradeDecayTimer = 0;
    }
}

void UpdateGrade(PlayerState& player) {
    if (IsGameOver(player)) return;
    // One call can gain several grades: from Grade 0, InternalGrade 7 passes thresholds 0, 1, 2,
    // 3, 4 and 6 and stops at 8, giving Grade 6. Testing GradeCap first keeps the index inside the
    // table.
    while (player.Grade < GradeCap && player.Grading.InternalGrade > GradeThreshold[player.Grade]) {
        ++player.Grade;
    }
}

}  // namespace zirk
