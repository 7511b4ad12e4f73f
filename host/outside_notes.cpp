/*
 * Turns practice settings and a failed record into text for the player, as cells of the side panel
 * or as strings for a title and a message.
 */
#include "host/outside_notes.h"

namespace zirk {
namespace {

constexpr int NoteLeft = 1;

// Text starts at column 1 and stops before the panel's last column; what does not fit is dropped.
// The caller must pass a row that lies within the panel.
void WriteNote(SidePanel& panel, int row, std::string_view text, uint16_t attributes) {
    CharInfo* cells = panel.Cells + row * PanelColumns;
    for (size_t i = 0; i < text.size() && NoteLeft + static_cast<int>(i) < PanelColumns - 1; ++i) {
        cells[NoteLeft + static_cast<int>(i)] = CharInfo{static_cast<uint16_t>(text[i]), attributes};
    }
}

}  // namespace

void ComposePanelNotes(const PracticeSettings& practice, bool recordFailed, SidePanel& panel) {
    if (practice.Any()) {
        WriteNote(panel, NoteRow::Practice, "PRACTICE", NoteColour::Practice);
        int row = NoteRow::Practice + 1;
        if (practice.Visible) WriteNote(panel, row++, "visible", PanelColour::Label);
        if (practice.FromLevel != 0) {
            char words[PracticeWordsCapacity];
            // Visible is passed as false because it has a row of its own. A level of 500 gives
            // "from 500", directly under PRACTICE when visible is not set.
            FormatPracticeWords(PracticeSettings{false, practice.FromLevel}, words);
            WriteNote(panel, row, words, PanelColour::Label);
        }
    }
    if (recordFailed) WriteNote(panel, NoteRow::RecordFailed, "RECORD FAILED", NoteColour::RecordFailed);
}

std::string PracticeTitleText(const PracticeSettings& practice) {
    if (!practice.Any()) return {};
    char words[PracticeWordsCapacity];
    FormatPracticeWords(practice, words);
    return std::string("PRACTICE ") + words;
}

std::string RecordFailedText(std::string_view quotedPath, std::string_view reason) {
    std::string text = "the record ";
    text.append(quotedPath).append(" cannot be written");
    if (!reason.empty()) text.append(": ").append(reason);
    return text + "; the game goes on unrecorded";
}

}  // namespace zirk
