// Not part of any program: a core file with writable globals planted outside GameRecords,
// one of each kind, which CoreRecords.RefusesAPlantedGlobal must name.
#include "state/game_records.h"

namespace zirk {

uint32_t PlantedCounter;          // namespace scope, zero: .bss
uint32_t PlantedSeed = 7;         // namespace scope, initialised: .data

namespace {
PlayerState PlantedPlayer;        // file-local
}  // namespace

struct PlantedTable {
    static uint16_t Entries[4];   // a static member
};
uint16_t PlantedTable::Entries[4];

uint32_t PlantedStep() {
    static uint32_t calls = 0;    // a function's static
    PlantedPlayer.Score += PlantedSeed;
    return ++calls + PlantedCounter + PlantedTable::Entries[0] + PlantedPlayer.Score;
}

}  // namespace zirk
