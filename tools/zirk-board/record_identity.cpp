/*
 * Parses a record's key script to learn which game it holds, and names the board for a set of
 * practice settings.
 */
#include "tools/zirk-board/record_identity.h"

namespace zirk::board {

bool ReadRecordIdentity(std::string_view record, RecordIdentity& identity, std::string& error) {
    KeyScriptParse parse = ParseKeyScript(record);
    if (!parse.Ok) {
        error = parse.Error;
        return false;
    }
    if (!parse.Script.HasSeed) {
        error = "line 1: no seed line: a record starts with \"# seed N\"";
        return false;
    }
    // Both fields are read before parse.Script is moved away below. A failure returns earlier and
    // leaves identity untouched.
    identity.LastFrameEscape = !parse.Script.Runs.empty() && parse.Script.Runs.back().Escape;
    identity.Game = parse.Script.Identity();
    identity.Script = std::move(parse.Script);
    return true;
}

std::string PracticeBoardName(const PracticeSettings& practice) {
    // The parts are added in a fixed order, so equal settings give the same name.
    if (!practice.Any()) return "main";
    std::string name = "practice";
    if (practice.Visible) name += "-visible";
    if (practice.FromLevel != 0) name += "-from-" + std::to_string(practice.FromLevel);
    return name;
}

}  // namespace zirk::board
