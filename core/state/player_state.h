#pragma once
#include <cstdint>

#include "state/clock.h"

namespace zirk {

struct Playfield;

// Caps of the counters that rate the player: reached and held, never wrapped.
constexpr uint16_t LevelCap = 999;  // a Master game is finished when a clear reaches it
constexpr uint32_t ScoreCap = 999999;
constexpr uint16_t GradeCap = 17;
constexpr uint8_t GoldMedal = 3;  // medal levels: 0 none, 1 bronze, 2 silver, 3 gold
constexpr GameClock ClockCap = {40, 39, 59};

// Ten sections of 100 levels; the last one ends at LevelCap instead of 1000.
constexpr uint16_t SectionCount = 10;
constexpr uint16_t SectionLevels = 100;
// From this level the piece shifts faster and Down held over from the last lock no longer locks.
constexpr uint16_t FastLevel = 900;

// 1.0 in 16.16 fixed point: one row of PieceY, one whole copy of a drawing's repeat factor.
constexpr int32_t FixedOne = 0x10000;

namespace ModeFlags {
constexpr uint16_t Master = 0x0002;      // finished at 999, sections, grade and medals, ghost at every level
constexpr uint16_t Invisible = 0x0010;   // locked blocks fade out
constexpr uint16_t Gravity20G = 0x0020;  // 20 rows per frame
constexpr uint16_t LateGame = 0x2000;    // set once the clock passes 15:00:00
constexpr uint16_t PlayerZero = Master | Invisible | Gravity20G;  // 0x0032
constexpr uint16_t PlayerOne = 0x0242;
}  // namespace ModeFlags

namespace StateFlags {
constexpr uint32_t Playing = 0x4;
constexpr uint32_t GameOver = 0x20;
constexpr uint32_t StartRequest = 0x2000;
constexpr uint32_t ShowGhost = 0x4000;
constexpr uint32_t ShowWell = 0x10000;
constexpr uint32_t ShowPiece = 0x20000;
constexpr uint32_t ShowNext = 0x40000;
}  // namespace StateFlags

namespace GamePhase {
constexpr uint8_t Spawn = 1;
constexpr uint8_t Active = 2;
constexpr uint8_t Lock = 3;
constexpr uint8_t LineClear = 4;
constexpr uint8_t EntryDelay = 5;
constexpr uint8_t Ready = 10;
constexpr uint8_t PreSpawn = 12;
constexpr uint8_t Completed = 13;
}  // namespace GamePhase

// Index into PlayerState::Medals.
namespace Medal {
constexpr int AllClear = 0;
constexpr int SectionTime = 1;
constexpr int SKill = 2;
constexpr int REcovery = 3;
constexpr int ROtate = 4;
constexpr int COmbo = 5;
constexpr int Count = 6;
}  // namespace Medal

namespace MedalFlagBits {
constexpr uint8_t RecoveryPending = 0x04;
}

// Zeroed as one block by InitPlayer.
struct GradingRecord {
    uint8_t GradePoints;      // 0..99 towards the next internal grade
    uint8_t InternalGrade;    // 0..52
    GameClock SectionTimes[10];
    GameClock SectionStart;   // Clock when the current section began
    uint8_t GradeDecayTimer;  // frames towards the next lost grade point
};

// Everything about one player's game. Field widths and signedness are part of the game:
// arithmetic on them wraps or saturates exactly as these types do.
struct PlayerState {
    Playfield* Field;
    uint8_t VisibleRows;
    uint8_t FieldWidth;
    uint8_t FieldRows;
    uint8_t FieldColumns;
    uint8_t ReadyStage;
    int16_t PhaseTimer;
    int16_t ReadyTextY;       // eighths of a cell
    uint32_t StateFlags;
    uint16_t ModeFlags;
    uint8_t PlayerIndex;
    uint32_t RandomSeed;
    int16_t ScreenX;          // eighths of a cell
    int16_t ScreenY;          // eighths of a cell, the well's floor
    uint16_t Level;
    uint16_t Combo;
    uint16_t PreviousCombo;
    uint32_t Score;
    uint8_t MedalFlags;
    uint8_t Medals[Medal::Count];
    uint8_t FourRowClearCount;
    uint8_t RecoveryCount;
    uint8_t RotateSection;
    uint8_t ChainCount;
    uint16_t BlockCount;
    int8_t LockTimer;
    uint8_t LockDelay;
    uint8_t ShiftTimer;
    GameClock Clock;
    uint8_t Phase;            // GamePhase
    uint8_t CurrentPiece;     // PieceType
    uint8_t NextPiece;        // PieceType
    uint8_t Rotation;
    int16_t PieceX;
    int32_t PieceY;           // 16.16 rows: integer part is the grid's top row
    uint8_t History[4];       // last four draws 0..6, newest first
    uint32_t ClearedRows;     // bit r: row r cleared by the last lock
    uint16_t Grade;
    uint16_t Section;
    uint16_t RotateSum;
    uint16_t RotatePieces;
    uint16_t RotationCount;
    uint16_t ActiveFrames;
    GradingRecord Grading;
};

extern PlayerState Players[2];

inline bool IsMaster(const PlayerState& player) { return (player.ModeFlags & ModeFlags::Master) != 0; }
inline bool IsGameOver(const PlayerState& player) { return (player.StateFlags & StateFlags::GameOver) != 0; }

static_assert(sizeof(GradingRecord::SectionTimes) / sizeof(GameClock) == SectionCount);

}  // namespace zirk
