#include "rules/medals.h"

#include "state/clock.h"
#include "state/player_state.h"
#include "rules/scoring.h"

namespace zirk {

// Four-row clears for bronze, silver, gold.
const uint8_t SkillTarget[3] = {
    10,
    20,
    35,
};
static_assert(sizeof(SkillTarget) == 3);

// ChainCount values that give bronze, silver, gold.
const uint8_t ComboTarget[3] = {
    4,
    5,
    7,
};
static_assert(sizeof(ComboTarget) == 3);

// Recoveries for bronze, silver, gold.
const uint8_t RecoveryTarget[3] = {
    1,
    2,
    4,
};
static_assert(sizeof(RecoveryTarget) == 3);

// Levels at which the three rotation sections end.
const uint16_t RotateSectionEnd[3] = {
    300,
    700,
    999,
};
static_assert(sizeof(RotateSectionEnd) / sizeof(RotateSectionEnd[0]) == 3);

namespace {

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
    if (sectionFrames < SectionTarget) {
        result = 3;
    } else if (sectionFrames < SectionTarget + 300) {
        result = 2;
    } else if (sectionFrames < SectionTarget + 600) {
        result = 1;
    }
    uint8_t& medal = player.Medals[Medal::SectionTime];
    if (result > medal) medal = result;
}

void UpdateSkillMedal(PlayerState& player) {
    ++player.FourRowClearCount;
    uint8_t& medal = player.Medals[Medal::SKill];
    if (medal < GoldMedal && player.FourRowClearCount >= SkillTarget[medal]) ++medal;
}

void UpdateComboMedal(PlayerState& player) {
    uint8_t& medal = player.Medals[Medal::COmbo];
    for (uint8_t k = 0; k < 3; ++k) {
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
    const uint16_t rotations =
        player.RotationCount > RotationsPerPieceCounted ? RotationsPerPieceCounted : player.RotationCount;
    if (player.RotateSum < RotateSumLimit) player.RotateSum = static_cast<uint16_t>(player.RotateSum + rotations);
    ++player.RotatePieces;

    // Past the last section there is nothing left to judge.
    if (player.RotateSection < 3 && player.Level >= RotateSectionEnd[player.RotateSection]) {
        ++player.RotateSection;
        if (player.RotatePieces > 0 &&
            static_cast<uint32_t>(player.RotateSum) * 10 / player.RotatePieces >= RotateAverageTenths) {
            medal = player.RotateSection;
        }
        player.RotatePieces = 0;
        player.RotateSum = 0;
    }
    player.RotationCount = 0;
}

}  // namespace zirk
