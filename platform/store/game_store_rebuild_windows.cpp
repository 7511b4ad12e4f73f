// Windows has no fork: a mend plays its games itself, counting them (GameStore::Progress).
#include "platform/store/game_store.h"

namespace zirk {

bool GameStore::RebuildsInTheOpen() { return false; }
bool GameStore::RebuildPending() const { return false; }
bool GameStore::BeginRebuild(const std::vector<GameResult>&, const std::vector<std::string>&, std::string&) {
    return false;
}
bool GameStore::AwaitRebuild(std::vector<GameResult>& results, std::vector<std::string>& notes) {
    return Load(results, notes);
}
void GameStore::RunRebuild() {}
void GameStore::FinishRebuild() {}

}  // namespace zirk
