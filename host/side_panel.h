#pragma once
#include <cstdint>

#include "render/screen_buffer.h"

namespace zirk {

struct PlayerState;

// The panel a wide terminal shows beside the grid: a small grid of its own, never part of
// the game's ScreenBuffer. Its first and last columns stay blank as margins.
constexpr int PanelColumns = 16;
constexpr int PanelRows = ScreenRows;
constexpr int PanelCellCount = PanelColumns * PanelRows;

// PanelColumns by PanelRows cells, row by row: column c of row r is Cells[r * PanelColumns + c].
struct SidePanel {
    CharInfo Cells[PanelCellCount];
};

// Rows of the panel, lined up with the top of player 0's well.
namespace PanelRow {
constexpr int LevelLabel = 6;   // "LEVEL", then the level and the end of its section
constexpr int TimeLabel = 9;    // "TIME", then the clock as the report writes it
constexpr int ScoreLabel = 12;  // "SCORE", then the score
constexpr int GradeLabel = 15;  // "GRADE", then the grade's name
constexpr int MedalLabel = 18;  // "MEDALS", then one row per medal
constexpr int SectionLabel = 26;  // "SECTIONS", then one row per section
}  // namespace PanelRow

// Colours of the panel, console attribute words on black.
namespace PanelColour {
constexpr uint16_t Blank = 0x00;
constexpr uint16_t Label = 0x03;    // the background's cyan
constexpr uint16_t Value = 0x0F;    // white
constexpr uint16_t Running = 0x07;  // grey: the section under way
constexpr uint16_t Unreached = 0x08;  // dark grey: a medal not won, a section not begun
}  // namespace PanelColour

// By medal level 1..3: bronze, silver, gold (entry 0, not won, is Unreached).
extern const uint16_t MedalColours[4];
// Two-letter medal names, the capitals of the report's names, in the order of Medals.
extern const char16_t MedalShortNames[6][3];

// Fills every cell of the panel from a player's record, which it only reads: the level
// and the end of its section, the clock, the score, the grade, the medals won so far,
// and the time of every section closed and of the one under way.
void ComposeSidePanel(const PlayerState& player, SidePanel& panel);

// The row above the level that says "PAUSED" while the game is paused.
constexpr int PanelPausedRow = 3;
// Writes "PAUSED" into a composed panel, in white.
void MarkSidePanelPaused(SidePanel& panel);

}  // namespace zirk
