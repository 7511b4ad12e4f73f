/*
 * Tests the game's global state against a fixed set of rules and stops at the first one broken.
 * Check goes through player 0's record, then both playfields, then the draw queue and actor table,
 * and each failing test leaves its text in failure_. Player 0's last score, level and grade are
 * kept between calls, so a checker serves a single game: a new game starting again from lower
 * values would count as a fall. Highest figures are gathered along the way for a summary.
 */
#include "tests/soak/invariants.h"

#include <utility>

#include "state/clock.h"
#include "state/game_records.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/effects.h"

namespace zirk::soak {

namespace {

// A phase added to the game must be listed here too, or the first frame that shows it fails the
// check.
bool IsKnownPhase(uint8_t phase) {
    switch (phase) {
        case GamePhase::Spawn:
        case GamePhase::Active:
        case GamePhase::Lock:
        case GamePhase::LineClear:
        case GamePhase::EntryDelay:
        case GamePhase::Ready:
        case GamePhase::PreSpawn:
        case GamePhase::Completed:
            return true;
        default:
            return false;
    }
}

std::string CellName(int player, int row, int column) {
    return "player " + std::to_string(player) + " cell (row " + std::to_string(row) +
           ", column " + std::to_string(column) + ")";
}

}  // namespace

// Returns false so that a check can record its message and leave in one statement. A later passing
// check does not clear the text.
bool InvariantChecker::Fail(std::string message) {
    failure_ = std::move(message);
    return false;
}

bool InvariantChecker::Check() {
    return CheckPlayer0() && CheckField(0) && CheckField(1) && CheckShared();
}

bool InvariantChecker::CheckPlayer0() {
    const PlayerState& player = Players[0];
    if (player.Score > ScoreCap) return Fail("Score " + std::to_string(player.Score));
    if (player.Level > LevelCap) return Fail("Level " + std::to_string(player.Level));
    if (player.Grade > GradeCap) return Fail("Grade " + std::to_string(player.Grade));
    // Capped counters never wrap, and the grade only rises: within a game none goes down.
    if (player.Score < lastScore_) {
        return Fail("Score fell from " + std::to_string(lastScore_) + " to " +
                    std::to_string(player.Score));
    }
    if (player.Level < lastLevel_) {
        return Fail("Level fell from " + std::to_string(lastLevel_) + " to " +
                    std::to_string(player.Level));
    }
    if (player.Grade < lastGrade_) {
        return Fail("Grade fell from " + std::to_string(lastGrade_) + " to " + std::to_string(player.Grade));
    }
    // Reached only when none of the three fell; equal values pass. These become the floor for the
    // next frame.
    lastScore_ = player.Score;
    lastLevel_ = player.Level;
    lastGrade_ = player.Grade;
    for (int medal = 0; medal < Medal::Count; ++medal) {
        if (player.Medals[medal] > GoldMedal) {
            return Fail("medal " + std::to_string(medal) + " at level " +
                        std::to_string(player.Medals[medal]));
        }
    }
    const GameClock clock = player.Clock;
    // Seconds and frames run from 0 to 59, so 1:60:0 fails whatever its total. Minutes have no
    // test of their own; only the comparison with ClockCap can catch them.
    if (clock.Seconds > 59 || clock.Frames > 59 || ClockFrames(clock) > ClockFrames(ClockCap)) {
        return Fail("clock " + std::to_string(clock.Minutes) + ":" + std::to_string(clock.Seconds) +
                    ":" + std::to_string(clock.Frames));
    }
    if (!IsKnownPhase(player.Phase)) return Fail("Phase " + std::to_string(player.Phase));
    // CheckField reads the global playfields directly, so a pointer elsewhere would mean checking
    // a well the player does not use.
    if (player.Field != &Playfields[0]) return Fail("player 0 lost its playfield");

    // Updated after every player 0 test has passed, so a value that breaks a cap never becomes a
    // maximum.
    if (player.Level > MaxLevel) MaxLevel = player.Level;
    if (player.Score > MaxScore) MaxScore = player.Score;
    if (player.Grade > MaxGrade) MaxGrade = player.Grade;
    if (ClockFrames(clock) > MaxClockFrames) MaxClockFrames = ClockFrames(clock);
    if (player.ModeFlags & ModeFlags::LateGame) SawLateGame = true;
    if (player.Phase == GamePhase::Completed) SawCompleted = true;
    return true;
}

bool InvariantChecker::CheckField(int player) {
    const Playfield& field = Playfields[player];
    for (int row = 0; row < PlayfieldRows; ++row) {
        for (int column = 0; column < PlayfieldColumns; ++column) {
            const FieldCell& cell = field.At(row, column);
            const uint8_t kind = cell.Kind & CellKind::KindMask;
            // Row 0 is the floor and the outer columns are the sides; the top row has no border.
            const bool wall = row == 0 || column == 0 || column == PlayfieldColumns - 1;
            if (wall && kind != PieceType::Wall) {
                return Fail(CellName(player, row, column) + ": wall or floor has kind " +
                            std::to_string(kind));
            }
            // Border cells get here too, so this relies on Wall being numbered no higher than T.
            if (kind > PieceType::T) {
                return Fail(CellName(player, row, column) + ": kind " + std::to_string(kind));
            }
            // Player 1 never plays: its well stays empty.
            if (player == 1 && !wall && IsOccupied(cell)) {
                return Fail(CellName(player, row, column) + " is occupied");
            }
        }
    }
    return true;
}

bool InvariantChecker::CheckShared() {
    if (Draws.Count < 0 || Draws.Count > DrawQueueCapacity) {
        return Fail("draw queue holds " + std::to_string(Draws.Count));
    }
    int actors = 0;
    for (const Actor& actor : Actors.Slots) {
        // A null routine marks a free slot.
        if (actor.Update == nullptr) continue;
        ++actors;
        // A new actor routine must be added to this test.
        if (actor.Update != &UpdateDebris && actor.Update != &UpdateFirework) {
            // The slot number comes from pointer subtraction, which needs the loop variable to be
            // a reference into Slots, not a copy.
            return Fail("actor slot " + std::to_string(&actor - Actors.Slots) +
                        " runs an unknown routine");
        }
    }
    if (actors > ActorSlotCount) return Fail("actor table holds " + std::to_string(actors));
    if (Draws.Count > MaxDraws) MaxDraws = Draws.Count;
    if (actors > MaxActors) MaxActors = actors;
    return true;
}

}  // namespace zirk::soak
