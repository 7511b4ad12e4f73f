#pragma once
#include <cstdint>

namespace zirk {

struct PlayerState;
struct Actor;

void StartAllClearEffect(PlayerState& player);
// One debris block per interior column of `row`; k counts the rows erased by this lock.
void StartRowDebris(PlayerState& player, int row, int k);
void UpdateFirework(Actor& actor);
void UpdateDebris(Actor& actor);

}  // namespace zirk
