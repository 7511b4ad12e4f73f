#include "state/game_records.h"

#include <type_traits>

namespace zirk {

// Plain bytes: zero-initialised before any code runs, copied and put back as a whole.
static_assert(std::is_trivially_copyable_v<GameRecords> && std::is_trivially_default_constructible_v<GameRecords>,
              "GameRecords must stay plain records, copied byte for byte by a snapshot");

GameRecords Records;

}  // namespace zirk
