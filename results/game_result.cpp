/*
 * Turns a player's record at the end of a game into a GameResult, and decides, names and reads
 * back how the game ended. ResultOfPlayer clamps grade and medals and leaves open sections at
 * zero, and SectionClosed relies on that zero to tell them apart. The setting travels as words,
 * made from the identity here and parsed again by IdentityOf.
 */
#include "results/game_result.h"

#include <iterator>

#include "rules/scoring.h"

namespace zirk {
namespace {

// Indexed by the enum's value, so the words must keep its order; the assert below checks their
// count, not their order.
constexpr const char* EndingNames[] = {"topout", "finished", "escape", "stopped"};
static_assert(std::size(EndingNames) == static_cast<size_t>(GameEnding::Stopped) + 1);

}  // namespace

const char* EndingName(GameEnding end) { return EndingNames[static_cast<size_t>(end)]; }

bool ParseEndingName(std::string_view name, GameEnding& end) {
    for (size_t e = 0; e < std::size(EndingNames); ++e) {
        if (name == EndingNames[e]) {
            end = static_cast<GameEnding>(e);
            return true;
        }
    }
    return false;
}

GameResult ResultOfPlayer(const PlayerState& player, GameEnding end, const GameIdentity& identity, uint32_t frames) {
    GameResult result;
    result.Seed = identity.Seed;
    result.Frames = frames;
    result.End = end;
    result.Setting = SettingWords(identity);
    result.Grade = player.Grade <= GradeCap ? player.Grade : GradeCap;
    result.Level = player.Level;
    result.Score = player.Score;
    result.Clock = player.Clock;
    for (int medal = 0; medal < Medal::Count; ++medal) {
        result.Medals[medal] = player.Medals[medal] <= GoldMedal ? player.Medals[medal] : GoldMedal;
    }
    const uint16_t current = player.Section < SectionCount ? player.Section : SectionCount - 1;
    for (int section = 0; section < SectionCount; ++section) {
        // current stops at the last index, so the last section is closed only by the level
        // reaching its end.
        const bool closed = section < current || player.Level >= SectionEnd[section];
        result.Sections[section] = closed ? player.Grading.SectionTimes[section] : GameClock{0, 0, 0};
    }
    return result;
}

bool SectionClosed(const GameResult& result, int section) { return ClockFrames(result.Sections[section]) != 0; }

GameIdentity IdentityOf(const GameResult& result) {
    GameIdentity identity{result.Seed};
    std::string ignored;
    ParseSettingWords(result.Setting, identity.Practice, identity.Stepped, ignored);
    return identity;
}

GameEnding EndingOf(const PlayerState& player, bool gameOver, bool escapeInLastFrame) {
    // A game over takes precedence over an Escape in the same frame.
    if (gameOver) return player.Level >= LevelCap ? GameEnding::Finished : GameEnding::TopOut;
    return escapeInLastFrame ? GameEnding::Escape : GameEnding::Stopped;
}

}  // namespace zirk
