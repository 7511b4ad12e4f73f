#pragma once
#include <string>
#include <string_view>

#include "host/practice.h"
#include "host/side_panel.h"

namespace zirk {

// What a home shows outside the grid about the game it plays: that it is a practice game
// and with which settings, and that its record cannot be written. The grid stays the
// game's own; these go to the side panel and the window's title.

// Rows of the panel above the game's values, around the pause's.
namespace NoteRow {
constexpr int Practice = 0;         // "PRACTICE", then a row per setting
constexpr int RecordFailed = 4;     // "RECORD FAILED"
}  // namespace NoteRow
static_assert(NoteRow::Practice + 2 < PanelPausedRow && PanelPausedRow < NoteRow::RecordFailed &&
                  NoteRow::RecordFailed < PanelRow::LevelLabel,
              "the practice rows, the pause's row and RECORD FAILED each have a row above the level");

namespace NoteColour {
constexpr uint16_t Practice = 0x0E;      // yellow
constexpr uint16_t RecordFailed = 0x0C;  // red
}  // namespace NoteColour

// Writes the notes into a composed panel; rows without a note are left as they are.
void ComposePanelNotes(const PracticeSettings& practice, bool recordFailed, SidePanel& panel);

// "PRACTICE visible from 500" for a title; empty for the real game.
std::string PracticeTitleText(const PracticeSettings& practice);

// The line a player sees when the record's file takes no more: the file whole (quoted as
// the caller's messages quote names) and why, and that the game goes on.
std::string RecordFailedText(std::string_view quotedPath, std::string_view reason);

}  // namespace zirk
