/*
 * Appends one JSON object to a string: the run's summary, then the input entries and the player
 * record as nested objects. A small writer class puts in the names and commas, and nested values
 * go to the same string as their parent, from front to back. Nothing is held back or reordered, so
 * the order of the calls is the order of the output, and a name must be followed by exactly one
 * value before the next name is written.
 */
#include "script/state_json.h"

#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"

namespace zirk {

namespace {

// Writes "name":value pairs, putting the commas between them.
class JsonObject {
public:
    // The opening brace is written here, but no destructor writes the closing one: Close must be
    // called once, after the last value.
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    void Close() { out_ += '}'; }

    // Returns the string so that the caller can append a value of its own making, such as an array
    // or a nested object. A nested JsonObject has its own first_, so its commas do not disturb
    // those of the outer one.
    std::string& Key(const char* name) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
        return out_;
    }
    // int64_t holds a full uint32_t such as TickSeed, so 0xFFFFFFFF prints as 4294967295 and not
    // as -1.
    void Number(const char* name, int64_t value) { Key(name) += std::to_string(value); }
    // The value is copied unescaped, so it must hold no quote, backslash or control character.
    // Null becomes the bare word null, without quotes.
    void String(const char* name, const char* value) {
        std::string& out = Key(name);
        if (value == nullptr) {
            out += "null";
        } else {
            out += '"';
            out += value;
            out += '"';
        }
    }

private:
    std::string& out_;
    bool first_ = true;
};

// Two digits are a minimum, not a limit: 7 gives 07, 40 gives 40 and 100 would give 100.
void AppendTwoDigits(std::string& out, unsigned value) {
    if (value < 10) out += '0';
    out += std::to_string(value);
}

// The last part counts frames, not hundredths: 1 minute, 2 seconds and 3 frames give "01:02:03",
// quotes included.
void AppendClock(std::string& out, const GameClock& clock) {
    out += '"';
    AppendTwoDigits(out, clock.Minutes);
    out += ':';
    AppendTwoDigits(out, clock.Seconds);
    out += ':';
    AppendTwoDigits(out, clock.Frames);
    out += '"';
}

// Taking the array by reference lets N be deduced, so the length cannot disagree with the record.
// Small integer types are promoted by to_string and print as numbers, not characters.
template <typename T, size_t N>
void AppendNumbers(std::string& out, const T (&values)[N]) {
    out += '[';
    for (size_t i = 0; i < N; ++i) {
        if (i != 0) out += ',';
        out += std::to_string(values[i]);
    }
    out += ']';
}

// The record's own row and column counts, kept within the playfield they describe.
void AppendField(std::string& out, const PlayerState& player) {
    if (player.Field == nullptr) {
        out += "null";
        return;
    }
    // The smaller count wins, so a record claiming more than the playfield has cannot lead At out
    // of bounds; a count of zero gives an empty array.
    const int rows = player.FieldRows < PlayfieldRows ? player.FieldRows : PlayfieldRows;
    const int columns = player.FieldColumns < PlayfieldColumns ? player.FieldColumns : PlayfieldColumns;
    out += '[';
    for (int row = 0; row < rows; ++row) {
        if (row != 0) out += ',';
        out += '[';
        for (int column = 0; column < columns; ++column) {
            if (column != 0) out += ',';
            const FieldCell& cell = player.Field->At(row, column);
            // A cell is a bare triple without names, so readers depend on this order: flags, kind,
            // fade timer.
            out += '[';
            out += std::to_string(cell.Flags);
            out += ',';
            out += std::to_string(cell.Kind);
            out += ',';
            out += std::to_string(cell.FadeTimer);
            out += ']';
        }
        out += ']';
    }
    out += ']';
}

void AppendInput(std::string& out, const InputState& input) {
    JsonObject object(out);
    object.Number("Held", input.Held[0]);
    object.Number("Pressed", input.Pressed[0]);
    object.Number("DownReleased", input.DownReleased[0]);
    object.Number("SoftDropFrames", input.SoftDropFrames[0]);
    object.Number("HardDropRows", input.HardDropRows[0]);
    object.Close();
}

void AppendPlayer(std::string& out, const PlayerState& p) {
    JsonObject object(out);
    object.Number("VisibleRows", p.VisibleRows);
    object.Number("FieldWidth", p.FieldWidth);
    object.Number("FieldRows", p.FieldRows);
    object.Number("FieldColumns", p.FieldColumns);
    object.Number("ReadyStage", p.ReadyStage);
    object.Number("PhaseTimer", p.PhaseTimer);
    object.Number("ReadyTextY", p.ReadyTextY);
    object.Number("StateFlags", p.StateFlags);
    object.Number("ModeFlags", p.ModeFlags);
    object.Number("PlayerIndex", p.PlayerIndex);
    object.Number("RandomSeed", p.RandomSeed);
    object.Number("ScreenX", p.ScreenX);
    object.Number("ScreenY", p.ScreenY);
    object.Number("Level", p.Level);
    object.Number("Combo", p.Combo);
    object.Number("PreviousCombo", p.PreviousCombo);
    object.Number("Score", p.Score);
    object.Number("MedalFlags", p.MedalFlags);
    AppendNumbers(object.Key("Medals"), p.Medals);
    object.Number("FourRowClearCount", p.FourRowClearCount);
    object.Number("RecoveryCount", p.RecoveryCount);
    object.Number("RotateSection", p.RotateSection);
    object.Number("ChainCount", p.ChainCount);
    object.Number("BlockCount", p.BlockCount);
    object.Number("LockTimer", p.LockTimer);
    object.Number("LockDelay", p.LockDelay);
    object.Number("ShiftTimer", p.ShiftTimer);
    AppendClock(object.Key("Clock"), p.Clock);
    object.Number("Phase", p.Phase);
    object.Number("CurrentPiece", p.CurrentPiece);
    object.Number("NextPiece", p.NextPiece);
    object.Number("Rotation", p.Rotation);
    object.Number("PieceX", p.PieceX);
    object.Number("PieceY", p.PieceY);
    AppendNumbers(object.Key("History"), p.History);
    object.Number("ClearedRows", p.ClearedRows);
    object.Number("Grade", p.Grade);
    object.Number("Section", p.Section);
    object.Number("RotateSum", p.RotateSum);
    object.Number("RotatePieces", p.RotatePieces);
    object.Number("RotationCount", p.RotationCount);
    object.Number("ActiveFrames", p.ActiveFrames);
    object.Number("GradePoints", p.Grading.GradePoints);
    object.Number("InternalGrade", p.Grading.InternalGrade);
    std::string& times = object.Key("SectionTimes");
    times += '[';
    // The loop variable must stay a reference: the first entry is recognised by its address, and a
    // copy would never match, putting a comma straight after the bracket.
    for (const GameClock& time : p.Grading.SectionTimes) {
        if (&time != &p.Grading.SectionTimes[0]) times += ',';
        AppendClock(times, time);
    }
    times += ']';
    AppendClock(object.Key("SectionStart"), p.Grading.SectionStart);
    object.Number("GradeDecayTimer", p.Grading.GradeDecayTimer);
    AppendField(object.Key("Field"), p);
    object.Close();
}

}  // namespace

void AppendStateJson(std::string& out, const RunSummary& run, const InputState& input, const PlayerState& player) {
    JsonObject object(out);
    object.Number("frames", run.Frames);
    object.String("ended", run.Ended);
    object.Number("TickSeed", run.TickSeed);
    object.Number("FrameCounter", run.FrameCounter);
    object.Number("Running", run.Running);
    AppendInput(object.Key("input"), input);
    AppendPlayer(object.Key("player"), player);
    object.Close();
}

}  // namespace zirk
