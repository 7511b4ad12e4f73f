#pragma once

#include "host/game_identity.h"

namespace zirk {

class ConsoleHost;
class KeyRecord;
struct PlayerState;

// What a program does around each of its games: the record each one is written to, and
// what follows its end (keeping it, its bests).
class GameWatcher {
public:
    virtual ~GameWatcher() = default;
    // The game's players are made and TickSeed taken: the record for its frames, or null.
    // The record is begun with the same identity.
    virtual KeyRecord* GameBegins(const GameIdentity& identity) = 0;
    // After the game's last frame, its record finished and its report made: how it ended,
    // and its identity as it ended (Stepped when any frame was played in step mode).
    virtual void GameEnded(ConsoleHost& host, const GameIdentity& identity, const PlayerState& player, bool gameOver,
                           bool escapeInLastFrame) = 0;
};

// A program's games, for its main: one game, then another for as long as the player asks
// for one after the report (ConsoleHost::PlayAgain), each with its identity: its own
// TickSeed and the host's practice settings, for every game alike. A game that ends
// without the report box still leaves its report with the host (KeepReport). Every frame
// goes to record when one is given, and the record is finished however the game ends. An
// exception leaving the loop gives the console back first, then gets one line on standard
// error. Returns the exit status: 0, or 1 after such an error.
int RunGameAsProgram(ConsoleHost& host, KeyRecord* record = nullptr);
// The same with a record for each game from watcher, which hears of each game's end.
int RunGameAsProgram(ConsoleHost& host, GameWatcher& watcher);

// Runs a program's loop over host as its main runs it: an exception leaving the loop gives
// the console back first (without this an escaping exception ends the process in
// std::terminate, which need not unwind), then gets one line on standard error. Returns the
// exit status: 0, or 1 after such an error. The games above and the replay viewer both run so.
int RunAsProgram(ConsoleHost& host, void (*loop)(void* context), void* context);
template <class Loop>
int RunAsProgram(ConsoleHost& host, Loop& loop) {
    return RunAsProgram(host, [](void* context) { (*static_cast<Loop*>(context))(); }, &loop);
}

}  // namespace zirk
