#pragma once
#include <cstddef>
#include <cstdint>

namespace zirk {

struct PlayerState;

// Below this level the delays are constants and LockDelay keeps EarlyLockDelay.
constexpr uint16_t TableFirstLevel = 500;
// LockDelay and LockTimer of a new game.
constexpr uint8_t EarlyLockDelay = 30;

// Frames by level range from TableFirstLevel on; the tables below hold one entry per level.
struct DelayRange {
    uint16_t FirstLevel;
    uint16_t LastLevel;
    uint8_t Lock;
    uint8_t LineClear;  // also the entry delay after cleared rows
    uint8_t Entry;      // entry delay after a lock without cleared rows
};
inline constexpr DelayRange DelayRanges[] = {
    {500, 600, 30, 25, 25},
    {601, 700, 30, 16, 25},
    {701, 800, 30, 12, 16},
    {801, 900, 30, 6, 12},
    {901, 1000, 17, 6, 12},  // 1000 repeats 999 and is never reached
};
constexpr size_t DelayRangeCount = sizeof(DelayRanges) / sizeof(DelayRanges[0]);
static_assert(DelayRangeCount == 5, "the delays change at 601, 701, 801 and 901: five ranges");

// Levels 500..1000, one entry each.
constexpr int DelayTableSize = DelayRanges[DelayRangeCount - 1].LastLevel - TableFirstLevel + 1;
static_assert(DelayTableSize == 501, "the delay tables hold levels 500 to 1000, one entry each");

// Indexed by Level - TableFirstLevel.
struct DelayTable {
    uint8_t Frames[DelayTableSize];
    constexpr uint8_t operator[](int index) const { return Frames[index]; }
};

// The ranges run on from TableFirstLevel to the last entry without gap or overlap.
constexpr bool DelayRangesRunOn() {
    int next = TableFirstLevel;
    for (const DelayRange& range : DelayRanges) {
        if (range.FirstLevel != next || range.LastLevel < range.FirstLevel) return false;
        next = range.LastLevel + 1;
    }
    return true;
}
static_assert(DelayRangesRunOn(), "DelayRanges must run from TableFirstLevel on, each range starting where the last ended");

// One DelayRange column spread out to one entry per level.
constexpr DelayTable MakeDelayTable(uint8_t DelayRange::*column) {
    DelayTable table{};
    for (const DelayRange& range : DelayRanges) {
        for (int level = range.FirstLevel; level <= range.LastLevel; ++level) {
            table.Frames[level - TableFirstLevel] = range.*column;
        }
    }
    return table;
}

inline constexpr DelayTable LockDelayTable = MakeDelayTable(&DelayRange::Lock);
inline constexpr DelayTable LineClearTable = MakeDelayTable(&DelayRange::LineClear);
inline constexpr DelayTable EntryDelayTable = MakeDelayTable(&DelayRange::Entry);

void EnterActive(PlayerState& player);
void EnterLineClear(PlayerState& player);
void EnterEntryDelay(PlayerState& player, bool afterClearedRows);

}  // namespace zirk
