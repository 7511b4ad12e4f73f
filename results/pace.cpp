/*
 * Records the clock at which a game reached each level, compares two such records, and writes and
 * reads them as text. Observe extends the table frame by frame, and PaceSplit then looks up one
 * level in this game's table and in the best game's and subtracts. Observe has to see a frame
 * before PaceSplit is asked about it, or the level just reached has no entry yet. The text holds
 * differences between levels, which the parser adds up again.
 */
#include "results/pace.h"

#include <charconv>

#include "rules/scoring.h"

namespace zirk {
namespace {

constexpr std::string_view PaceTag = "zirk-pace1";

// Nine digits at most, so the value fits 32 bits. from_chars stops at the first character that is
// no digit, so the end is compared too, or "12x" would pass as 12.
bool Number(std::string_view text, uint32_t& value) {
    if (text.empty() || text.size() > 9) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool LevelClocks::At(uint16_t level, uint32_t& frames) const {
    if (!Any || level < First || level > Last) return false;
    frames = Frames[level - First];
    return true;
}

// Each level passed since the last call gets the same clock: going from 98 to 102 at frame 5000
// writes 5000 for 99, 100, 101 and 102. A frame without a new level changes nothing.
void LevelClocks::Observe(const PlayerState& player) {
    const uint16_t level = player.Level <= LevelCap ? player.Level : LevelCap;
    const uint32_t now = ClockFrames(player.Clock);
    // The clock test catches a new game that starts at the level where the old one stood. Old
    // entries past Last stay in the array, but At does not read beyond Last.
    if (!Any || level < Last || now < Frames[Last - First]) {
        Any = true;
        First = level;
        Last = level;
        Frames[0] = now;
        return;
    }
    while (Last < level) Frames[++Last - First] = now;
}

const LevelClocks& LevelClocks::None() {
    static const LevelClocks none;
    return none;
}

bool SamePace(const LevelClocks& a, const LevelClocks& b) {
    // A table without levels matches nothing, not even another empty one.
    if (!a.Any || !b.Any || a.First != b.First || a.Last != b.Last) return false;
    for (uint16_t level = 0; level <= a.Last - a.First; ++level) {
        if (a.Frames[level] != b.Frames[level]) return false;
    }
    return true;
}

bool SamePaceSoFar(const LevelClocks& part, const LevelClocks& whole) {
    if (!part.Any || !whole.Any || part.First != whole.First || part.Last > whole.Last) return false;
    for (uint16_t level = 0; level <= part.Last - part.First; ++level) {
        if (part.Frames[level] != whole.Frames[level]) return false;
    }
    return true;
}

// Clocks of 0, 90, 90 and 150 from level 0 become "first=0 frames=0,90,0,60".
std::string FormatPaceLine(std::string_view file, const LevelClocks& clocks) {
    std::string line(PaceTag);
    line.append(" ").append(file).append(" first=").append(std::to_string(clocks.First)).append(" frames=");
    for (uint16_t level = clocks.First; level <= clocks.Last; ++level) {
        const uint32_t at = clocks.Frames[level - clocks.First];
        const uint32_t before = level == clocks.First ? 0 : clocks.Frames[level - clocks.First - 1];
        if (level != clocks.First) line += ',';
        line += std::to_string(at - before);
    }
    return line;
}

bool ParsePaceLine(std::string_view line, std::string& file, LevelClocks& clocks) {
    const size_t tagEnd = line.find(' ');
    if (line.substr(0, tagEnd) != PaceTag || tagEnd == std::string_view::npos) return false;
    line.remove_prefix(tagEnd + 1);
    const size_t fileEnd = line.find(' ');
    if (fileEnd == 0 || fileEnd == std::string_view::npos) return false;
    const std::string_view name = line.substr(0, fileEnd);
    line.remove_prefix(fileEnd + 1);
    constexpr std::string_view FirstKey = "first=", FramesKey = " frames=";
    if (line.substr(0, FirstKey.size()) != FirstKey) return false;
    line.remove_prefix(FirstKey.size());
    const size_t firstEnd = line.find(' ');
    uint32_t first = 0;
    if (firstEnd == std::string_view::npos || !Number(line.substr(0, firstEnd), first) || first > LevelCap) return false;
    line.remove_prefix(firstEnd);
    if (line.substr(0, FramesKey.size()) != FramesKey) return false;
    line.remove_prefix(FramesKey.size());
    LevelClocks parsed;
    parsed.Any = true;
    parsed.First = static_cast<uint16_t>(first);
    uint32_t level = first, total = 0;
    for (;;) {
        const size_t comma = line.find(',');
        uint32_t step = 0;
        // The level is checked before it indexes Frames. total never exceeds the clock's cap, so
        // the subtraction cannot wrap, and the sum stays within the cap as well.
        if (level > LevelCap || !Number(line.substr(0, comma), step) || step > ClockFrames(ClockCap) - total) return false;
        total += step;
        parsed.Frames[level - first] = total;
        parsed.Last = static_cast<uint16_t>(level++);
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    // Both outputs are written only after the whole line has parsed, so a bad line changes
    // neither.
    file.assign(name);
    clocks = parsed;
    return true;
}

bool PaceSplit(const PlayerState& player, const LevelClocks& own, const LevelClocks& best, int section,
               int32_t& frames) {
    const uint16_t current = player.Section < SectionCount ? player.Section : SectionCount - 1;
    const bool closed = section < current || player.Level >= SectionEnd[section];
    if (!closed && section != current) return false;
    // Needed for a game that starts exactly on a section's end: it has an entry for that level but
    // did not play the section.
    if (own.Any && own.First >= SectionEnd[section]) return false;  // a section a practice game started past
    const uint16_t level = closed ? SectionEnd[section] : player.Level;
    uint32_t mine = 0, theirs = 0;
    if (!own.At(level, mine) || !best.At(level, theirs)) return false;
    // Signed, since either game may be ahead: 3000 frames against 3120 gives -120.
    frames = static_cast<int32_t>(mine) - static_cast<int32_t>(theirs);
    return true;
}

}  // namespace zirk
