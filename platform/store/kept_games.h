#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/best_paces.h"
#include "platform/store/game_store.h"

namespace zirk {

// `zirk --scores` (the table on standard output) and `zirk --rebuild-results` (which
// replays every kept game first): the exit status, 0, or 1 when the data folder cannot
// be read.
int PrintScores(bool rebuild);

// `zirk --stats`: the player's progress on standard output; the exit status as PrintScores'.
int PrintStats();
// Every kept game's results, from the index as a Load left it (not the summary a start
// reads): what --stats counts. False with the reason when the index cannot be read.
bool AllKeptResults(const GameStore& store, std::vector<GameResult>& results, std::string& error);

// Which kept game `--replay best|last|N` means, as a path; false with one line in error.
bool ResolveReplayChoice(std::string_view word, std::string& path, std::string& error);

// The store opened and its games loaded for a game to be played, with the pace of each
// setting's best game; what went wrong in storeError and notes (the game is played all the same).
void OpenStoreForGames(GameStore& store, std::vector<GameResult>& results, BestPaces& paces, std::string& storeError,
                       std::vector<std::string>& notes);

}  // namespace zirk
