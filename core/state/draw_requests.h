#pragma once
#include <cstdint>

// The draw queue's record types, below the layers that queue and draw so that GameRecords
// can hold them.

namespace zirk {

struct Sprite;
struct PlayerState;

// One drawing asked for during a frame: QueueDraw copies its arguments in, RunDrawQueue
// draws it at the start of the next frame. Queued by DrawWell and DrawPiece (DisplayPlayer),
// RunReady, UpdateFirework and UpdateDebris.
struct DrawRequest {
    const Sprite* Graphic;  // null: skipped when the queue runs
    int16_t X;              // eighths of a cell
    int16_t Y;              // eighths of a cell, downwards
    // Lower depths are drawn first: 60 well background, 63 intro text, 80 well frame and
    // stack, 100 piece, next and ghost, 108 debris, 115 firework and "BRAVO!".
    uint16_t Depth;
    uint8_t DrawFlags;      // DrawFlags bits
    int32_t RepeatX;        // 16.16 copies across, integer part used; Tiled only
    int32_t RepeatY;        // 16.16 copies down, integer part used; Tiled only
    uint16_t ColourWord;    // low byte Colour, high byte signed Brightness (ColourWord())
    uint16_t Frame;         // sprite frame: the firework's Age 0..31, otherwise 0
    // Whose playfield a StackRequest draws (DrawStack); only DrawWell's three requests carry
    // a player, every other request null.
    const PlayerState* Player;
    DrawRequest* Next;      // drawn after this one; null at the end of the list
};

constexpr int DrawQueueCapacity = 128;

// Requests stored in the order queued, threaded into a list in depth order.
// A request that finds the queue full is dropped without a word.
// One record, Draws (game_records.h). QueueDraw fills it during frame N (the players'
// update and display steps, then the actors); RunDrawQueue draws it into GameScreen early
// in frame N+1 and empties it. Equal depths are drawn newest first. Zero at program start
// and after ResetGameGlobals; InitPlayer leaves it alone.
struct DrawQueue {
    DrawRequest Entries[DrawQueueCapacity];  // the k-th request of the frame is entry k
    int Count;                               // 0..128; QueueDraw raises it, RunDrawQueue sets 0
    // First request in depth order; QueueDraw. RunDrawQueue leaves it stale: it means
    // something only while Count is above 0.
    DrawRequest* Head;
};

}  // namespace zirk
