/*
 * Advances a player by one frame and queues its views. UpdatePlayer rebuilds the record on a start
 * request, then DispatchPhase runs the handler of the current phase, and that handler decides the
 * phase of the next frame. The clock runs after the handler, so it sees what the handler changed.
 * DisplayPlayer only reads the record.
 */
#include "game/phase_machine.h"

#include "state/clock.h"
#include "game/init_player.h"
#include "state/game_records.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "pieces/active_piece.h"
#include "pieces/spawn.h"
#include "render/playfield_view.h"
#include "rules/game_flow.h"
#include "rules/grade.h"
#include "rules/line_clear.h"

namespace zirk {

namespace {

constexpr GameClock LateGameAfter = {15, 0, 0};
constexpr uint16_t GhostWithoutMasterBelowLevel = 100;

// The first differing unit decides: 14 minutes 59 seconds is not past 15 minutes. Equal clocks are
// not past, so LateGame starts one frame after its limit.
bool IsPast(const GameClock& clock, const GameClock& limit) {
    if (clock.Minutes != limit.Minutes) {
        return clock.Minutes > limit.Minutes;
    }
    if (clock.Seconds != limit.Seconds) {
        return clock.Seconds > limit.Seconds;
    }
    return clock.Frames > limit.Frames;
}

void RunClock(PlayerState& player) {
    CountUp(player.Clock);
    // At the cap each further count is pulled back, so the clock stands still there.
    if (IsPast(player.Clock, ClockCap)) {
        player.Clock = ClockCap;
    }
    if (IsPast(player.Clock, LateGameAfter)) {
        player.ModeFlags |= ModeFlags::LateGame;
    }
}

}  // namespace

void UpdatePlayer(PlayerState& player) {
    // InitPlayer keeps the StartRequest bit, so it is cleared afterwards; left set, it would
    // restart the game every frame. A Playing bit survives too, and the new game runs its first
    // phase in this same frame.
    if (player.StateFlags & StateFlags::StartRequest) {
        // The level is still the one the record was made with: a practice start is kept.
        player = InitPlayer(player.PlayerIndex, player.ModeFlags, player.StateFlags, player.Level);
        player.StateFlags = (player.StateFlags & ~StateFlags::StartRequest) | StateFlags::ShowNext;
    }
    if (player.StateFlags & StateFlags::Playing) {
        DispatchPhase(player);
    }
}

void DispatchPhase(PlayerState& player) {
    // Noted in every phase and before the handler, so letting go of Down between two pieces counts
    // for the next one. ApplyGravityAndLock clears the mark at each lock.
    if ((Input.Held[player.PlayerIndex] & KeyBits::Down) == 0) {
        Input.DownReleased[player.PlayerIndex] = 1;
    }
    // Read before the handler, which may leave Ready: the frame that does so is not timed.
    const bool wasReady = player.Phase == GamePhase::Ready;

    switch (player.Phase) {
        case GamePhase::Spawn:
            SpawnPiece(player);
            break;
        case GamePhase::Active:
            ++player.ActiveFrames;
            // The grade decays first in an Active frame, before the keys move the piece.
            DecayGradePoints(player);
            UpdateActivePiece(player);
            break;
        case GamePhase::Lock:
            player.StateFlags &= ~StateFlags::ShowPiece;
            StampPiece(player);
            ResolveLock(player);
            break;
        case GamePhase::LineClear:
            CollapseRows(player);
            break;
        case GamePhase::EntryDelay:
            RunEntryDelay(player);
            break;
        case GamePhase::Ready:
            RunReady(player);
            break;
        case GamePhase::PreSpawn:
            RunPreSpawn(player);
            break;
        default:  // Completed, and any value without a handler
            break;
    }

    // The level is read after the handler, so the frame that reaches LevelCap is no longer timed.
    const bool clockStopped =
        wasReady || IsGameOver(player) || player.Level >= LevelCap;
    if (!clockStopped) {
        RunClock(player);
    }
}

void DisplayPlayer(const PlayerState& player) {
    // Requests of equal depth are drawn newest first, so this order decides what covers what.
    if (player.StateFlags & StateFlags::ShowPiece) {
        DrawPiece(player, PieceView::PlayView);
    }
    if (player.StateFlags & StateFlags::ShowNext) {
        DrawPiece(player, PieceView::NextView);
    }
    // At level 99 the ghost shows for everyone who has the bit; from level 100 on it also takes
    // IsMaster.
    if ((player.StateFlags & StateFlags::ShowGhost) &&
        (player.Level < GhostWithoutMasterBelowLevel || IsMaster(player))) {
        DrawPiece(player, PieceView::GhostView);
    }
    if (player.StateFlags & StateFlags::ShowWell) {
        DrawWell(player);
    }
}

}  // namespace zirk
