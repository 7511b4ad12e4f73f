/*
 * Copies sprite cells into the screen buffer, clipped at its edges. DrawSprite turns a colour word
 * and flags into a cell attribute and, for Tiled, a grid of copies. The two Blit wrappers differ
 * in whether spaces overwrite what lies beneath. Positions are in eighths of a cell, and the
 * returned counts leave out clipped and skipped cells.
 */
#include <cstddef>

#include "render/screen_buffer.h"
#include "render/sprite.h"

namespace zirk {

namespace {

template <bool SkipSpaces>
int Blit(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
         uint16_t attribute) {
    // Arithmetic shift: x = -1 lies in column -1, not 0.
    const int32_t originColumn = (int32_t{x} >> 3) + sprite.XOffset;
    const int32_t originRow = (int32_t{y} >> 3) + sprite.YOffset;
    if (sprite.Height == 0) return 0;

    const std::size_t frameCells = std::size_t{sprite.Width} * sprite.Height;
    // Frames lie back to back: a 4 by 2 sprite has 8 units a frame, so frame 3 starts at unit 24.
    // The caller must keep frame within the sprite's data.
    const char16_t* source = sprite.Data + std::size_t{frame} * frameCells;
    int written = 0;
    for (int32_t i = 0; i < sprite.Height; ++i) {
        // Unsigned compare: a negative row clips like one past the bottom.
        const uint32_t row = static_cast<uint32_t>(originRow + i);
        for (int32_t j = 0; j < sprite.Width; ++j) {
            // Advances before the clip and space tests, so a skipped cell still uses up its unit
            // and the rest stays aligned.
            const char16_t unit = *source++;
            const uint32_t column = static_cast<uint32_t>(originColumn + j);
            if (column >= static_cast<uint32_t>(ScreenColumns) || row >= static_cast<uint32_t>(ScreenRows))
                continue;
            if (SkipSpaces && unit == u' ') continue;
            screen.Cells[row * ScreenColumns + column] = CharInfo{unit, attribute};
            ++written;
        }
    }
    return written;
}

// The integer part of a 16.16 repeat, at least one copy.
int32_t CopyCount(int32_t repeat) {
    // The upper half is read as signed: 0x00030000 gives 3, while 0x00008000 and 0xFFFF0000 (0 and
    // -1) both end as 1.
    const auto whole = static_cast<int16_t>(static_cast<uint32_t>(repeat) >> 16);
    return whole < 1 ? 1 : whole;
}

int16_t Offset(int16_t position, int32_t step) {
    return static_cast<int16_t>(position + step);  // positions stay 16-bit
}

}  // namespace

int BlitOpaque(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
               uint16_t attribute) {
    return Blit<false>(screen, sprite, frame, x, y, attribute);
}

int BlitTransparent(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
                    uint16_t attribute) {
    return Blit<true>(screen, sprite, frame, x, y, attribute);
}

int DrawSprite(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
               uint16_t colourWord, uint8_t drawFlags, int32_t repeatX, int32_t repeatY) {
    // Widened to 16 bits: an index above 7 spills into the neighbouring bits when brightened.
    const uint16_t colour = colourWord & 0x00FF;
    // The upper byte is signed: 0x0904 is brightness 9, so colour 4 becomes 12.
    const bool bright = static_cast<int8_t>(colourWord >> 8) > 5;
    const uint16_t shaded = bright ? static_cast<uint16_t>(colour + 8) : colour;

    // Without Tiled the repeats are ignored, and Framed wins over Solid. Framed puts the raised
    // colour on its plain self: 7 gives 15 | 0x70 = 0x7F.
    if ((drawFlags & DrawFlags::Tiled) == 0) {
        uint16_t attribute = colour;
        if (drawFlags & DrawFlags::Framed)
            attribute = static_cast<uint16_t>((colour + 8) | (colour << 4));
        else if (drawFlags & DrawFlags::Solid)
            attribute = shaded;
        return BlitTransparent(screen, sprite, frame, x, y, attribute);
    }

    const int32_t across = CopyCount(repeatX);
    const int32_t down = CopyCount(repeatY);
    const bool solid = (drawFlags & DrawFlags::Solid) != 0;
    // Solid copies are two cells apart and coloured by their background; others one cell.
    const int32_t step = solid ? 16 : 8;
    // The shift moves the colour to the background: 12 becomes 0xC0. Solid copies need BlitOpaque,
    // since a skipped space would leave that background unpainted.
    const uint16_t attribute = solid ? static_cast<uint16_t>(shaded << 4) : colour;
    int written = 0;
    for (int32_t i = 0; i < down; ++i) {
        for (int32_t j = 0; j < across; ++j) {
            const int16_t copyX = Offset(x, step * j);
            const int16_t copyY = Offset(y, step * i);
            written += solid ? BlitOpaque(screen, sprite, frame, copyX, copyY, attribute)
                             : BlitTransparent(screen, sprite, frame, copyX, copyY, attribute);
        }
    }
    return written;
}

}  // namespace zirk
