#pragma once
#include <cstdint>

// The grid's record type, below the layers that draw into it so that GameRecords can hold it.

namespace zirk {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 50;
constexpr int ScreenCellCount = ScreenColumns * ScreenRows;

// One console character cell: a UTF-16 code unit and the console attribute word
// (bits 0..3 foreground index, 4..7 background index; 1 blue, 2 green, 4 red, 8 intensity).
struct CharInfo {
    uint16_t Char;
    uint16_t Attributes;
};

// 80 by 50 cells, row by row: column c of row r is Cells[r * 80 + c].
// One record, GameScreen (game_records.h), the grid being built. Each RunFrame first has
// the host Present the grid built in the previous frame, then ClearToBackground fills it
// with BackgroundCell (render/screen_buffer.h) and RunDrawQueue blits the requests queued
// in the previous frame; nothing else draws into it. Zero at program start and after
// ResetGameGlobals (the Windows host's Open zeroes it too), so the first Present writes
// all-zero cells.
struct ScreenBuffer {
    CharInfo Cells[ScreenCellCount];
};

}  // namespace zirk
