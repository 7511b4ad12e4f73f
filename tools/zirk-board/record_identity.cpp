#include "tools/zirk-board/record_identity.h"

#include "results/game_result.h"

namespace zirk::board {
namespace {

constexpr std::string_view SteppedWord = "stepped";

// The record's text without the word "stepped" among its seed line's words after the
// comma, which today's key-script reader does not know; true when it was there.
bool TakeSteppedWord(std::string_view record, std::string& rest) {
    const size_t lineEnd = record.find('\n');
    const std::string_view line = record.substr(0, lineEnd);
    const size_t comma = line.find(',');
    if (!line.starts_with("# seed") || comma == std::string_view::npos) return false;
    size_t at = comma + 1;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        if (line.substr(at, end - at) == SteppedWord) {
            rest.assign(record.substr(0, at));
            rest.append(record.substr(end));
            return true;
        }
        at = end == at ? end + 1 : end;
    }
    return false;
}

}  // namespace

bool ReadRecordIdentity(std::string_view record, RecordIdentity& identity, std::string& error) {
    std::string withoutStepped;
    identity.Stepped = TakeSteppedWord(record, withoutStepped);
    KeyScriptParse parse = ParseKeyScript(identity.Stepped ? std::string_view(withoutStepped) : record);
    if (!parse.Ok) {
        error = parse.Error;
        return false;
    }
    if (!parse.Script.HasSeed) {
        error = "line 1: no seed line: a record starts with \"# seed N\"";
        return false;
    }
    identity.LastFrameEscape = !parse.Script.Runs.empty() && parse.Script.Runs.back().Escape;
    identity.Script = std::move(parse.Script);
    return true;
}

std::string CanonicalSetting(const PracticeSettings& practice) { return SettingOfPractice(practice); }

std::string PracticeBoardName(const PracticeSettings& practice) {
    if (!practice.Any()) return "main";
    std::string name = "practice";
    if (practice.Visible) name += "-visible";
    if (practice.FromLevel != 0) name += "-from-" + std::to_string(practice.FromLevel);
    return name;
}

}  // namespace zirk::board
