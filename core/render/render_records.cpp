/*
 * Overwrites the layer's globals with empty ones, dropping queued requests undrawn and freeing
 * running effects.
 */
#include "render/render_records.h"

#include "render/actors.h"
#include "render/draw_queue.h"
#include "render/screen_buffer.h"

namespace zirk {

void ResetRenderRecords() {
    GameScreen = ScreenBuffer{};
    Draws = DrawQueue{};
    Actors = ActorTable{};
    EffectRandomState = 0;
}

}  // namespace zirk
