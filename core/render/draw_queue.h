#pragma once
#include <cstdint>

namespace zirk {

struct Sprite;
struct PlayerState;
struct ScreenBuffer;

struct DrawRequest {
    const Sprite* Graphic;   // null: skipped when the queue runs
    int16_t X;               // eighths of a cell
    int16_t Y;
    uint16_t Depth;          // lower depths are drawn first
    uint8_t DrawFlags;
    int32_t RepeatX;         // 16.16
    int32_t RepeatY;         // 16.16
    uint16_t ColourWord;
    uint16_t Frame;
    PlayerState* Player;     // whose playfield a StackRequest draws
    DrawRequest* Next;       // drawn after this one
};

constexpr int DrawQueueCapacity = 128;

// Requests stored in the order queued, threaded into a list in depth order.
// A request that finds the queue full is dropped without a word.
struct DrawQueue {
    DrawRequest Entries[DrawQueueCapacity];
    int Count;
    DrawRequest* Head;
};

extern DrawQueue Draws;

void QueueDraw(const Sprite* sprite, int16_t x, int16_t y, uint16_t depth, uint16_t frame,
               uint16_t colourWord, uint8_t drawFlags, int32_t repeatX, int32_t repeatY,
               PlayerState* player);
// Draws every queued request in list order into the screen and empties the queue.
int RunDrawQueue(ScreenBuffer& screen);

}  // namespace zirk
