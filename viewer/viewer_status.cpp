#include "viewer/viewer_status.h"

#include <iterator>

#include "host/report.h"
#include "host/side_panel.h"
#include "state/player_state.h"
#include "viewer/replay_viewer.h"

namespace zirk {
namespace {

// By speed index, as the keys 1 to 5 choose them.
const char16_t* const SpeedNames[] = {u"1/4x", u"1/2x", u"1x", u"2x", u"4x"};
static_assert(std::size(SpeedNames) == std::size(SpeedQuarters));

constexpr const char16_t* ReplayLabel = u"REPLAY";
constexpr int ReplayLabelLength = 6;
constexpr const char16_t* PausedText = u"paused";
constexpr const char16_t* RevealText = u"hidden shown";

// Appends along a line of fixed capacity, cutting off what does not fit.
class LineWriter {
public:
    LineWriter(char16_t* line, size_t capacity) : line_(line), capacity_(capacity) { line_[0] = 0; }

    LineWriter& Text(const char16_t* zeroTerminated) {
        while (*zeroTerminated != 0) Unit(*zeroTerminated++);
        return *this;
    }
    LineWriter& Number(uint32_t value) {
        char16_t digits[MaxDecimalUnits];
        int count = DecimalUnitsReversed(value, digits);
        while (count > 0) Unit(digits[--count]);
        return *this;
    }
    LineWriter& Clock(const GameClock& clock) {
        char16_t text[ClockTextCapacity];
        FormatClock(clock, text);
        return Text(text);
    }
    size_t Length() const { return length_; }

private:
    void Unit(char16_t unit) {
        if (length_ + 1 >= capacity_) return;
        line_[length_++] = unit;
        line_[length_] = 0;
    }

    char16_t* line_;
    size_t capacity_;
    size_t length_ = 0;
};

const char16_t* SpeedOrPaused(const ViewerStatus& status) {
    if (status.Paused) return PausedText;
    const int index = status.SpeedIndex >= 0 && status.SpeedIndex < static_cast<int>(std::size(SpeedNames))
                          ? status.SpeedIndex
                          : NormalSpeedIndex;
    return SpeedNames[index];
}

constexpr int PanelTextCapacity = PanelColumns - 1;  // the margins leave PanelColumns - 2 units

// Writes text from a column of the row's content on, up to the right margin.
void PanelText(SidePanel& panel, int row, int offset, uint16_t attributes, const char16_t* text) {
    CharInfo* cells = panel.Cells + row * PanelColumns;
    for (int column = 1 + offset; *text != 0 && column < PanelColumns - 1; ++column) {
        cells[column] = CharInfo{*text++, attributes};
    }
}

// The row blanked between its margins, then text on it.
void PanelLine(SidePanel& panel, int row, uint16_t attributes, const char16_t* text) {
    CharInfo* cells = panel.Cells + row * PanelColumns;
    for (int column = 1; column < PanelColumns - 1; ++column) cells[column] = CharInfo{u' ', PanelColour::Blank};
    PanelText(panel, row, 0, attributes, text);
}

// The rows above the level's: the game's values and the bests' splits keep theirs. The
// pause's row is among them, but a replay watched is never the game's pause.
static_assert(ViewerPanelFirstRow + ViewerPanelRows <= PanelRow::LevelLabel);

}  // namespace

ViewerStatus StatusOf(const ReplayViewer& viewer) {
    return {viewer.Paused(), viewer.SpeedIndex(), viewer.Revealing(), Players[0].Clock, viewer.TotalClock(),
            viewer.Frame(), viewer.LastFrame(), viewer.SnapshotsTaken()};
}

size_t FormatViewerTitle(const ViewerStatus& status, char16_t (&text)[ViewerTitleCapacity]) {
    LineWriter line(text, ViewerTitleCapacity);
    line.Text(ReplayLabel).Text(u" ").Text(SpeedOrPaused(status)).Text(u" ");
    line.Clock(status.Clock).Text(u" / ").Clock(status.Total);
    line.Text(u" frame ").Number(status.Frame).Text(u" of ").Number(status.LastFrame);
    if (status.Revealing) line.Text(u" ").Text(RevealText);
    return line.Length();
}

void DrawViewerStatus(const ViewerStatus& status, SidePanel& panel) {
    char16_t text[PanelTextCapacity];
    int row = ViewerPanelFirstRow;
    PanelLine(panel, row, PanelColour::Label, ReplayLabel);
    LineWriter(text, PanelTextCapacity).Text(u" ").Text(SpeedOrPaused(status));
    PanelText(panel, row++, ReplayLabelLength, PanelColour::Value, text);
    LineWriter(text, PanelTextCapacity).Clock(status.Clock);
    PanelLine(panel, row++, PanelColour::Value, text);
    LineWriter(text, PanelTextCapacity).Text(u"of ").Clock(status.Total);
    PanelLine(panel, row++, PanelColour::Running, text);
    LineWriter(text, PanelTextCapacity).Text(u"frame ").Number(status.Frame);
    PanelLine(panel, row++, PanelColour::Value, text);
    LineWriter(text, PanelTextCapacity).Text(u"of ").Number(status.LastFrame);
    PanelLine(panel, row++, PanelColour::Running, text);
    PanelLine(panel, row++, PanelColour::Label, status.Revealing ? RevealText : u"");
}

}  // namespace zirk
