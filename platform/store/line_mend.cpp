/*
 * Looks for the practice settings under which a kept game does play to its index line, when
 * replaying it as recorded does not. HoldAgainstLine compares the two results with SamePlay and
 * hands a mismatch to MendAgainstLine, which replays the script under one candidate setting after
 * another and stops at the first match. The caller's script and result change together, and only
 * once the file on disk has been replaced.
 */
#include "platform/store/line_mend.h"

#include "platform/store/replayed_result.h"
#include "platform/store/seed_line_file.h"
#include "platform/store/store_files.h"
#include "results/result_line.h"
#include "script/key_script.h"

namespace zirk {

// Copies a's setting and file check fields into a copy of b, so the two formatted lines can differ
// only by the other fields.
bool SamePlay(const GameResult& a, const GameResult& b) {
    GameResult same = b;
    same.Setting = a.Setting;
    same.HasFileCheck = a.HasFileCheck;
    same.FileSize = a.FileSize;
    same.FileHash = a.FileHash;
    return FormatResultLine(a) == FormatResultLine(same);
}

LineMend MendAgainstLine(const std::string& path, std::string& script, const GameResult& line, GameResult& result,
                         std::string& note) {
    const GameResult asRecorded = result;
    const KeyScriptParse parse = ParseKeyScript(script);
    const GameIdentity recorded = parse.Ok ? parse.Script.Identity() : GameIdentity{};
    const std::string name = "the game file " + result.File;
    // The recorded identity is turned down before any replay is spent on it: the caller comes here
    // because it does not play to the line.
    const auto playsToLine = [&](const GameIdentity& tried, GameResult& played) {
        std::string ignored;
        return tried != recorded && ReplayedResult(WithSeedLine(script, tried), result.File, played, ignored) &&
               SamePlay(played, line);
    };
    // The record's own visible first: a visible stack changes no value of the line, so both
    // may play to it, and then the record keeps what it said.
    for (const bool visible : {recorded.Practice.Visible, !recorded.Practice.Visible}) {
        // Starting levels rise from 0 in steps of SectionLevels, below LevelCap. A script that
        // does not parse skips the loop and ends as NotMended.
        for (uint16_t from = 0; parse.Ok && from < LevelCap; from = static_cast<uint16_t>(from + SectionLevels)) {
            const GameIdentity tried{recorded.Seed, PracticeSettings{visible, from}, recorded.Stepped};
            GameResult played;
            if (!playsToLine(tried, played)) continue;
            std::string error;
            std::string mended = WithSeedLine(script, tried);
            if (!store::ReplaceWhole(path, mended, error)) {
                note = name + " was played as \"" + SettingWords(tried) + "\" but could not say so: " + error;
                result = asRecorded;
                return LineMend::NotMended;
            }
            // Tries the opposite visible value at the same level only to word the note. In the
            // second pass of the outer loop this is always false, since the first pass has been
            // through those settings.
            GameIdentity other = tried;
            other.Practice.Visible = !visible;
            GameResult unused;
            const bool either = playsToLine(other, unused);
            script = std::move(mended);
            result = played;
            note = name + " was played as \"" + SettingWords(tried) + "\", not as its record said: mended" +
                   (either ? " (a visible stack plays to the same line: the record cannot tell)" : "");
            return LineMend::Mended;
        }
    }
    result = asRecorded;
    note = name + " does not play to its results line under any setting: its line is made again from the record";
    return LineMend::NotMended;
}

void HoldAgainstLine(const std::string& path, std::string& script, const GameResult& old, GameResult& result,
                     std::vector<std::string>& notes) {
    if (SamePlay(result, old)) return;
    std::string note;
    MendAgainstLine(path, script, old, result, note);
    notes.push_back(note);
}

}  // namespace zirk
