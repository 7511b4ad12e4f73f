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

// Who sets and who clears each bit; InitPlayer keeps the bits it is given except GameOver,
// ShowPiece and ShowNext, and adds ShowWell.
namespace StateFlags {
constexpr uint32_t Playing = 0x4;          // the phase machine runs; StartGame (player 0); never cleared
constexpr uint32_t GameOver = 0x20;        // SpawnPiece's top-out: the clock stops, RunFrame reports
constexpr uint32_t StartRequest = 0x2000;  // StartGame sets; UpdatePlayer serves (InitPlayer) and clears
constexpr uint32_t ShowGhost = 0x4000;     // EnterActive sets; the lock and the top-out clear
constexpr uint32_t ShowWell = 0x10000;     // InitPlayer sets; never cleared
constexpr uint32_t ShowPiece = 0x20000;    // EnterActive sets; a Lock frame, the top-out, InitPlayer clear
constexpr uint32_t ShowNext = 0x40000;     // UpdatePlayer sets on serving StartRequest; InitPlayer clears
}  // namespace StateFlags

// Values of PlayerState::Phase, each with the handler DispatchPhase runs for it.
namespace GamePhase {
constexpr uint8_t Spawn = 1;       // SpawnPiece; one frame
constexpr uint8_t Active = 2;      // UpdateActivePiece; entered through EnterActive
constexpr uint8_t Lock = 3;        // StampPiece and ResolveLock; one frame
constexpr uint8_t LineClear = 4;   // CollapseRows; entered through EnterLineClear
constexpr uint8_t EntryDelay = 5;  // RunEntryDelay; entered through EnterEntryDelay
constexpr uint8_t Ready = 10;      // RunReady: the intro; the phase InitPlayer starts in
constexpr uint8_t PreSpawn = 12;   // RunPreSpawn; one frame
constexpr uint8_t Completed = 13;  // no handler: level 999 reached by a clear (CheckFinish)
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
// Set by UpdateRecoveryMedal when a lock leaves 150 blocks or more, cleared when one
// leaves 70 or fewer (which counts a recovery).
constexpr uint8_t RecoveryPending = 0x04;
}

// Grading and section bookkeeping at the end of PlayerState, written only by the grade and
// medal rules. Zeroed as one block by InitPlayer.
struct GradingRecord {
    uint8_t GradePoints;         // 0..99 towards the next grade; AwardGradePoints, DecayGradePoints
    uint8_t InternalGrade;       // 0..52, raised by AwardGradePoints; GradeTable row 50 serves 51, 52
    GameClock SectionTimes[10];  // time each section took; CloseSection, when the section ends
    GameClock SectionStart;      // Clock when the current section began; CloseSection
    // Active frames counted towards the next lost grade point, only while Combo is 1 and
    // there are points to lose; 0..DecayInterval-1 of the current GradeTable row (at most 124).
    // DecayGradePoints counts it and resets it on a lost point; AwardGradePoints resets it on
    // a gained grade. It survives from piece to piece.
    uint8_t GradeDecayTimer;
};

// Everything about one player's game. Two live side by side in Players: index 0 plays, index 1
// only shows its empty well (it is never Playing). Owned by the phase machine: after InitPlayer
// only StartGame (player 0's Playing and StartRequest) and UpdatePlayer (its phase handlers and
// the clock) write it; DisplayPlayer and the draw queue only read it. Made whole by InitPlayer
// at start-up and once more when player 0's first frame serves StartRequest; there is no later
// restart. Zeroed by ResetGameGlobals.
// Field widths and signedness are part of the game:
// arithmetic on them wraps or saturates exactly as these types do.
// Units: time in frames of 1/60 s, screen positions in eighths of a character cell, heights
// in 16.16 rows (the upper half is the field row).
struct PlayerState {
    Playfield* Field;              // Playfields[PlayerIndex]; set by InitPlayer, never changed
    uint8_t VisibleRows;           // rows of the well shown, 20; InitPlayer; places the firework
    uint8_t FieldWidth;            // inside width of the well in cells, 10; InitPlayer; places debris
    uint8_t FieldRows;             // 22 (PlayfieldRows), floor included; InitPlayer
    uint8_t FieldColumns;          // 12 (PlayfieldColumns), both walls included; InitPlayer
    uint8_t ReadyStage;            // intro stage 0..6 (0: not begun); RunReady; stays 6 after it
    // Frames left in a timed phase (a Ready stage, LineClear, EntryDelay): the handler counts
    // it down first and the phase ends on the frame it reaches 0, so N lasts N frames. Set to
    // 6..40 by RunReady, EnterLineClear and EnterEntryDelay; lowered by RunReady, CollapseRows
    // and RunEntryDelay. Other phases leave it alone (it is 0 once the intro is over).
    int16_t PhaseTimer;
    int16_t ReadyTextY;            // eighths of a cell, top of the intro text; RunReady
    uint32_t StateFlags;           // StateFlags bits; who sets and clears each is written there
    uint16_t ModeFlags;            // ModeFlags bits; fixed by InitPlayer but LateGame, added by RunClock
    uint8_t PlayerIndex;           // 0 or 1, indexes Input and Playfields; InitPlayer
    // State of the piece generator (x * 1103515245 + 12345, modulo 2^32): TickSeed from
    // InitPlayer, then advanced only by NextRandom (DealFirstPiece, DrawNextPiece).
    uint32_t RandomSeed;
    int16_t ScreenX;               // eighths of a cell, the well's centre: 110 or 430; InitPlayer
    int16_t ScreenY;               // eighths of a cell, the well's floor: 390; InitPlayer
    // 0..999. Raised by ScoreClear (+rows cleared) and AdvanceLevel (+1 at the end of an
    // entry delay, held one below the current section's end). Capped at 999 by ScoreClear and
    // CheckFinish; SpawnPiece, EnterActive and EnterLineClear clamp it again.
    uint16_t Level;
    // Score factor: 1 after a lock without rows, +2 for each row of a clear past the first;
    // ScoreClear. Not capped.
    uint16_t Combo;
    uint16_t PreviousCombo;        // Combo at the last clear, 0 after a lock without rows; AwardGradePoints
    uint32_t Score;                // points 0..999999 (capped); ResolveLock adds ScoreClear's
    uint8_t MedalFlags;            // MedalFlagBits; UpdateRecoveryMedal
    uint8_t Medals[Medal::Count];  // 0..3 (none, bronze, silver, gold) by Medal; Update*Medal
    uint8_t FourRowClearCount;     // four-row clears of the game; UpdateSkillMedal
    uint8_t RecoveryCount;         // recoveries (150+ blocks down to 70 or fewer); UpdateRecoveryMedal
    uint8_t RotateSection;         // ROtate sections judged, 0..3; UpdateRotateMedal
    // Clears of two rows or more since the last lock without rows; AwardGradePoints. Not
    // capped: AwardGradePoints reads ComboTable with it clamped to 9.
    uint8_t ChainCount;
    uint16_t BlockCount;           // blocks in rows 1..20 after the lock's erase, 0..200; ResolveLock
    // Frames the resting piece has left before it locks, 0..LockDelay. EnterActive fills it
    // from LockDelay; ApplyGravityAndLock refills it when the piece falls a row, lowers it by
    // 1 per resting frame, sets it to 0 for a soft lock and at the lock. Doubles as the
    // brightness source of the piece in play (ViewBrightness): the piece dims as it nears
    // the lock.
    int8_t LockTimer;
    // Frames LockTimer is filled with: 30 from InitPlayer; EnterActive sets the table's value
    // from level 500 (30, then 17 from 901) and 15 in LateGame. ScoreClear reads it as signed.
    uint8_t LockDelay;
    // Frames a sideways key has been held towards the auto-repeat, 0..255, shared by Left and
    // Right. ShiftDirection (Active) sets 0 on a new press and counts up to the delay;
    // ChargeShiftTimer (Ready, EntryDelay, PreSpawn) counts while one is held, stopping at
    // 255, and sets 0 when none is. It survives from piece to piece.
    uint8_t ShiftTimer;
    // Game time, capped at 40:39:59 by RunClock after each phase frame; not counted on a
    // frame that began in Ready, after GameOver, or from level 999.
    GameClock Clock;
    uint8_t Phase;                 // GamePhase; InitPlayer (Ready), then the handlers
    uint8_t CurrentPiece;          // PieceType 2..8 in play; I from InitPlayer; SpawnPiece
    uint8_t NextPiece;             // PieceType 2..8; DealFirstPiece, then DrawNextPiece
    uint8_t Rotation;              // 0..3, +1 turns counter-clockwise; SpawnPiece, UpdateActivePiece
    // Field column of the left edge of the piece's 4 by 4 grid, -1..9 (an empty grid column
    // may lie over the wall). SpawnPiece sets 4; ShiftPiece and TryRotate's kicks move it by 1.
    int16_t PieceX;
    // 16.16 rows: the integer part is the field row of the grid's top row (2..21). Written by
    // SpawnPiece and ApplyGravityAndLock; with the 20G gravity the fraction is always 0xFFFF
    // (both set it so, and the piece falls whole rows).
    int32_t PieceY;
    uint8_t History[4];            // draws 0..6 (type - 2), newest first; DealFirstPiece, DrawNextPiece
    uint32_t ClearedRows;          // bit r: row r (1..20) cleared; ResolveLock, 0 by CollapseRows
    uint16_t Grade;                // 0..17 (GradeNames), only raised; UpdateGrade
    uint16_t Section;              // current 100-level section 0..9; CloseSections; stays 9
    // Per lock in the ROtate section, min(RotationCount, 4) is added while the sum is below
    // 3000 (so at most 3003); UpdateRotateMedal, 0 when a section is judged.
    uint16_t RotateSum;
    uint16_t RotatePieces;         // pieces locked in the ROtate section; UpdateRotateMedal, 0 at its end
    // Turns since the last lock: UpdateActivePiece counts each turn made, SpawnPiece the turn
    // of a held rotation key (even one refused); UpdateRotateMedal sets it to 0 at the lock.
    uint16_t RotationCount;
    uint16_t ActiveFrames;         // frames in Active; EnterActive 0, DispatchPhase +1; read signed
    GradingRecord Grading;         // grade and section bookkeeping
};

inline bool IsMaster(const PlayerState& player) { return (player.ModeFlags & ModeFlags::Master) != 0; }
inline bool IsGameOver(const PlayerState& player) { return (player.StateFlags & StateFlags::GameOver) != 0; }

static_assert(sizeof(GradingRecord::SectionTimes) / sizeof(GameClock) == SectionCount,
              "SectionTimes needs one time per section");

}  // namespace zirk
