#include "state/player_state.h"

namespace zirk {

PlayerState Players[2];

}  // namespace zirk
