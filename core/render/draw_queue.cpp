#include "render/draw_queue.h"

#include "render/playfield_view.h"
#include "render/sprite.h"
#include "state/game_records.h"

namespace zirk {

void QueueDraw(const Sprite* sprite, int16_t x, int16_t y, uint16_t depth, uint16_t frame,
               uint16_t colourWord, uint8_t drawFlags, int32_t repeatX, int32_t repeatY,
               const PlayerState* player) {
    if (Draws.Count >= DrawQueueCapacity) return;

    // Field by field: a braced temporary copied in would bring its padding bytes from the
    // stack, and the records must be the same bytes on every path to a frame (a snapshot is
    // compared and put back whole). The padding stays as the reset left it, zero.
    DrawRequest& request = Draws.Entries[Draws.Count];
    request.Graphic = sprite;
    request.X = x;
    request.Y = y;
    request.Depth = depth;
    request.DrawFlags = drawFlags;
    request.RepeatX = repeatX;
    request.RepeatY = repeatY;
    request.ColourWord = colourWord;
    request.Frame = frame;
    request.Player = player;
    request.Next = nullptr;

    if (Draws.Count == 0) {
        Draws.Head = &request;
        Draws.Count = 1;
        return;
    }

    // The deepest entry still below the new depth, the first queued among equals;
    // starting the best at 0 means a depth-0 entry is never a predecessor.
    DrawRequest* predecessor = nullptr;
    uint16_t bestDepth = 0;
    for (int i = 0; i < Draws.Count; ++i) {
        DrawRequest& entry = Draws.Entries[i];
        if (entry.Depth > bestDepth && entry.Depth < depth) {
            bestDepth = entry.Depth;
            predecessor = &entry;
        }
    }
    if (predecessor != nullptr) {
        request.Next = predecessor->Next;
        predecessor->Next = &request;
    } else {
        request.Next = Draws.Head;
        Draws.Head = &request;
    }
    ++Draws.Count;
}

int RunDrawQueue(ScreenBuffer& screen) {
    if (Draws.Count == 0) return 0;

    int written = 0;
    for (const DrawRequest* request = Draws.Head; request != nullptr; request = request->Next) {
        // Tested before StackRequest, so even a stack request needs a sprite.
        if (request->Graphic == nullptr) continue;
        if ((request->DrawFlags & DrawFlags::StackRequest) && request->Player != nullptr) {
            written += DrawStack(screen, *request->Player, request->X, request->Y);
        } else {
            written += DrawSprite(screen, *request->Graphic, request->Frame, request->X, request->Y,
                                  request->ColourWord, request->DrawFlags, request->RepeatX,
                                  request->RepeatY);
        }
    }
    Draws.Count = 0;
    return written;
}

}  // namespace zirk
