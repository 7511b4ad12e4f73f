/*
 * Adds the player's bests and the gaps to the best game to a side panel. ComposeBests asks
 * PaceSplit for each section's gap in frames, FormatSplit turns it into signed seconds, and
 * WriteRow puts the text into the panel's cells. It changes only the cells it writes, so the panel
 * must be composed before, and a value that is missing leaves its row as it was.
 */
#include "results/splits.h"

#include "host/report.h"
#include "rules/scoring.h"

namespace zirk {
namespace {

constexpr int ContentLeft = 1;
// Exclusive: text is cut before the panel's last column, as it starts after the first.
constexpr int ContentEnd = PanelColumns - 1;
// The longest text, "-999.99", is seven units and fills SplitTextCapacity with its terminator.
constexpr uint32_t MaxSplitHundredths = 99999;

// Bounded by the array as well as by its terminator, which an optimiser cannot always see.
template <size_t Capacity>
void WriteRow(SidePanel& panel, int row, int column, const char16_t (&text)[Capacity], uint16_t attributes) {
    for (size_t at = 0; at < Capacity && text[at] != 0 && column < ContentEnd; ++at) {
        // Only the column is bounded here; the caller must pass a row inside the panel.
        panel.Cells[row * PanelColumns + column++] = CharInfo{text[at], attributes};
    }
}

}  // namespace

size_t FormatSplit(int32_t frames, char16_t (&text)[SplitTextCapacity]) {
    // Widened before the sign changes, since the lowest int32_t has no positive counterpart.
    const uint32_t magnitude = static_cast<uint32_t>(frames < 0 ? -static_cast<int64_t>(frames) : frames);
    // Rounds towards zero: -74 frames at 60 a second are 7400 / 60 = 123 hundredths, shown as
    // "-1.23". The product needs 64 bits for large gaps.
    uint32_t hundredths = static_cast<uint32_t>(static_cast<uint64_t>(magnitude) * 100 / ClockBase);
    if (hundredths > MaxSplitHundredths) hundredths = MaxSplitHundredths;
    char16_t digits[MaxDecimalUnits];
    // The lowest digit comes first, so zeros added at the end become leading ones: 7 turns into
    // "0.07".
    int count = DecimalUnitsReversed(hundredths, digits);
    while (count < 3) digits[count++] = u'0';  // at least "0.00"
    size_t length = 0;
    text[length++] = frames < 0 ? u'-' : u'+';
    while (count > 2) text[length++] = digits[--count];
    text[length++] = u'.';
    text[length++] = digits[1];
    text[length++] = digits[0];
    text[length] = 0;
    return length;
}

void ComposeBests(const PlayerState& player, const PersonalBests& bests, const LevelClocks& own,
                  const LevelClocks& best, SidePanel& panel) {
    if (bests.HasTime) {
        char16_t clock[ClockTextCapacity];
        FormatClock(bests.Time, clock);
        WriteRow(panel, BestsRow::BestTime, ContentLeft, u"best ", PanelColour::Unreached);
        WriteRow(panel, BestsRow::BestTime, ContentLeft + 5, clock, PanelColour::Running);
    }
    if (bests.HasGrade) {
        char16_t grade[GradeTextCapacity];
        FormatGrade(bests.Grade, grade);
        WriteRow(panel, BestsRow::BestGrade, ContentLeft, u"best ", PanelColour::Unreached);
        WriteRow(panel, BestsRow::BestGrade, ContentLeft + 5, grade, PanelColour::Running);
    }
    bool any = false;
    for (int section = 0; section < SectionCount; ++section) {
        int32_t frames = 0;
        if (!PaceSplit(player, own, best, section, frames)) continue;
        any = true;
        // The section's number, as the sections above name it.
        const char16_t number[4] = {u' ', section + 1 < 10 ? u' ' : u'1', static_cast<char16_t>(u'0' + (section + 1) % 10), 0};
        char16_t split[SplitTextCapacity];
        FormatSplit(frames, split);
        const int row = BestsRow::SplitLabel + 1 + section;
        WriteRow(panel, row, ContentLeft, number, PanelColour::Label);
        WriteRow(panel, row, ContentLeft + 5, split, frames < 0 ? SplitColour::Ahead : SplitColour::Behind);
    }
    // Written last, because the heading appears only when at least one section has a gap.
    if (any) WriteRow(panel, BestsRow::SplitLabel, ContentLeft, u"VS BEST", PanelColour::Label);
}

}  // namespace zirk
