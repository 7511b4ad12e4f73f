/*
 * Awards six medals, each held in player.Medals as a level from 0 for none to GoldMedal, and moves
 * them only upwards. AwardGradePoints triggers the skill and combo medals; ResolveLock checks all
 * clear, recovery and rotate after a lock, with BlockCount freshly counted; section times are
 * judged when the level reaches a section's end. The counters behind them live in PlayerState, so
 * nothing is remembered here.
 */
#include "rules/medals.h"

#include "state/clock.h"
#include "state/player_state.h"
#include "state/table_checks.h"
#include "rules/scoring.h"

namespace zirk {

namespace {

// Four-row clears for bronze, silver, gold.
constexpr uint8_t SkillTarget[] = {
    10,
    20,
    35,
};
static_assert(CountOf(SkillTarget) == GoldMedal && StrictlyRising(SkillTarget),
              "SkillTarget needs one target per medal up to gold, strictly rising");

// ChainCount values that give bronze, silver, gold.
constexpr uint8_t ComboTarget[] = {
    4,
    5,
    7,
};
static_assert(CountOf(ComboTarget) == GoldMedal && StrictlyRising(ComboTarget),
              "ComboTarget needs one target per medal up to gold, strictly rising");

// Recoveries for bronze, silver, gold.
constexpr uint8_t RecoveryTarget[] = {
    1,
    2,
    4,
};
static_assert(CountOf(RecoveryTarget) == GoldMedal && StrictlyRising(RecoveryTarget),
              "RecoveryTarget needs one target per medal up to gold, strictly rising");

constexpr uint32_t SectionTimeStep = 300;  // 5 s slower per medal level down
constexpr uint16_t RecoveryHigh = 150;
constexpr uint16_t RecoveryLow = 70;
constexpr uint16_t RotationsPerPieceCounted = 4;
constexpr uint16_t RotateSumLimit = 3000;
constexpr uint32_t RotateAverageTenths = 12;  // 1.2 rotations per piece

}  // namespace

void CloseSections(PlayerState& player) {
    if (IsGameOver(player)) return;
    for (uint16_t i = player.Section; i < SectionCount; ++i) {
        if (player.Level < SectionEnd[i]) continue;
        CloseSection(player);
        if (IsMaster(player)) {
            UpdateSectionTimeMedal(player, ClockFrames(player.Grading.SectionTimes[player.Section]));
        }
        // Outside Master no time is recorded, yet Section still moves on. It stops at SectionCount
        // - 1.
        if (player.Section < SectionCount - 1) ++player.Section;
    }
}

void CloseSection(PlayerState& player) {
    if (!IsMaster(player) || player.Section >= SectionCount) return;
    GradingRecord& grading = player.Grading;
    grading.SectionTimes[player.Section] = ClockDifference(player.Clock, grading.SectionStart);
    grading.SectionStart = player.Clock;
}

void UpdateSectionTimeMedal(PlayerState& player, uint32_t sectionFrames) {
    uint8_t result = 0;
    // The comparisons are strict: SectionTarget - 1 gives gold, SectionTarget up to + 299 silver,
    // + 300 to + 599 bronze, and + 600 nothing.
    if (sectionFrames < SectionTarget) {
        result = GoldMedal;
    } else if (sectionFrames < SectionTarget + SectionTimeStep) {
        result = 2;
    } else if (sectionFrames < SectionTarget + 2 * SectionTimeStep) {
        result = 1;
    }
    uint8_t& medal = player.Medals[Medal::SectionTime];
    if (result > medal) medal = result;
}

void UpdateSkillMedal(PlayerState& player) {
    ++player.FourRowClearCount;
    uint8_t& medal = player.Medals[Medal::SKill];
    // medal doubles as the index of the next target, so a call gives at most one level, and
    // testing GoldMedal first keeps the index inside SkillTarget.
    if (medal < GoldMedal && player.FourRowClearCount >= SkillTarget[medal]) ++medal;
}

void UpdateComboMedal(PlayerState& player) {
    uint8_t& medal = player.Medals[Medal::COmbo];
    for (uint8_t k = 0; k < GoldMedal; ++k) {
        // Equality is enough because the chain grows by one between calls: 4, 5 and 7 give levels
        // 1, 2 and 3. The second test keeps a shorter chain later on from lowering the medal.
        if (player.ChainCount == ComboTarget[k] && k + 1 > medal) medal = static_cast<uint8_t>(k + 1);
    }
}

void UpdateAllClearMedal(PlayerState& player) {
    uint8_t& medal = player.Medals[Medal::AllClear];
    if (player.BlockCount == 0 && medal < GoldMedal) ++medal;
}

void UpdateRecoveryMedal(PlayerState& player) {
    uint8_t& medal = player.Medals[Medal::REcovery];
    if (medal >= GoldMedal) return;
    // A recovery takes two locks: one that leaves 150 blocks or more sets the flag, and a later
    // one that leaves 70 or fewer counts it. RecoveryCount is a running total, so gold needs 4 in
    // all, not 4 more after silver.
    if ((player.MedalFlags & MedalFlagBits::RecoveryPending) != 0) {
        if (player.BlockCount <= RecoveryLow) {
            ++player.RecoveryCount;
            player.MedalFlags = static_cast<uint8_t>(player.MedalFlags & ~MedalFlagBits::RecoveryPending);
        }
        if (player.RecoveryCount >= RecoveryTarget[medal]) ++medal;
    } else if (player.BlockCount >= RecoveryHigh) {
        player.MedalFlags = static_cast<uint8_t>(player.MedalFlags | MedalFlagBits::RecoveryPending);
    }
}

void UpdateRotateMedal(PlayerState& player) {
    uint8_t& medal = player.Medals[Medal::ROtate];
    if (medal >= GoldMedal) {
        player.RotationCount = 0;
        return;
    }
    // At most 4 rotations count per piece, so spinning a single piece barely moves the average.
    const uint16_t rotations =
        player.RotationCount > RotationsPerPieceCounted ? RotationsPerPieceCounted : player.RotationCount;
    if (player.RotateSum < RotateSumLimit) player.RotateSum = static_cast<uint16_t>(player.RotateSum + rotations);
    ++player.RotatePieces;

    // Past the last section there is nothing left to judge.
    if (player.RotateSection < RotateSectionCount && player.Level >= RotateSectionEnd[player.RotateSection]) {
        ++player.RotateSection;
        // Compared in whole tenths: 60 rotations over 50 pieces give 600 / 50 = 12 and pass, 59
        // give 11 and fail.
        if (player.RotatePieces > 0 &&
            static_cast<uint32_t>(player.RotateSum) * 10 / player.RotatePieces >= RotateAverageTenths) {
            // The level is the number of the section just judged, so passing the second after
            // missing the first gives silver at once.
            medal = player.RotateSection;
        }
        player.RotatePieces = 0;
        player.RotateSum = 0;
    }
    player.RotationCount = 0;
}

}  // namespace zirk
