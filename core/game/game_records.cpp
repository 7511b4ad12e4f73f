/*
 * Resets the core's global state records, then those of rendering.
 */
#include "game/game_records.h"

#include "render/render_records.h"
#include "state/state_records.h"

namespace zirk {

void ResetGameRecords() {
    ResetStateRecords();
    ResetRenderRecords();
}

}  // namespace zirk
