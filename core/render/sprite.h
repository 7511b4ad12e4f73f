#pragma once
#include <cstdint>

namespace zirk {

// A constant character graphic; frame n starts at code unit n * Width * Height of Data.
struct Sprite {
    int16_t XOffset;  // cells added to the column of the drawing position
    int16_t YOffset;  // cells added to the row
    uint16_t Width;
    uint16_t Height;
    const char16_t* Data;
};

namespace DrawFlags {
constexpr uint8_t Tiled = 0x01;
constexpr uint8_t Solid = 0x02;
constexpr uint8_t Framed = 0x04;
constexpr uint8_t StackRequest = 0x08;
constexpr uint8_t Marker = 0x10;  // carried by some requests, changes nothing
}  // namespace DrawFlags

// Colour word: low byte Colour (index or attribute), high byte Brightness (signed;
// above 5 selects the bright index).
constexpr uint16_t ColourWord(int8_t brightness, uint8_t colour) {
    return static_cast<uint16_t>((static_cast<uint8_t>(brightness) << 8) | colour);
}

extern const Sprite WellFrame;
extern const Sprite WellBackground;
extern const Sprite BlockSprite;
extern const Sprite ReadySprite;
extern const Sprite GoSprite;
extern const Sprite BravoSprite;
extern const Sprite FireworkSprite;
constexpr int FireworkFrames = 32;

struct ScreenBuffer;

// Positions in eighths of a cell. Both return the number of cells written; cells outside
// the grid are clipped one by one. The transparent blit skips spaces.
int BlitOpaque(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
               uint16_t attribute);
int BlitTransparent(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
                    uint16_t attribute);
// Tiling and the colour rules of the draw flags; repeats are 16.16, integer part used.
int DrawSprite(ScreenBuffer& screen, const Sprite& sprite, uint16_t frame, int16_t x, int16_t y,
               uint16_t colourWord, uint8_t drawFlags, int32_t repeatX, int32_t repeatY);

}  // namespace zirk
