#pragma once
#include <cstdint>
#include <string_view>

namespace zirk {

// How a home shows the grid's sixteen console colours, as zirk.conf's "palette = NAME"
// chooses: display only, the grid's cells and the record stay the same.
enum class Palette : uint8_t {
    Standard,      // the console's own colours
    ColourBlind,   // red and green apart for the colour-blind: vermillion and orange against blues
    HighContrast,  // every colour at its brightest on black
};

struct PaletteName {
    const char* Name;  // as zirk.conf writes it
    Palette Choice;
};
inline constexpr PaletteName PaletteNames[] = {
    {"standard", Palette::Standard},
    {"colour-blind", Palette::ColourBlind},
    {"high-contrast", Palette::HighContrast},
};
static_assert(sizeof PaletteNames / sizeof PaletteNames[0] == static_cast<size_t>(Palette::HighContrast) + 1,
              "PaletteNames needs a name for every Palette");

// The palette of a name; false for a word that names none.
inline bool PaletteNamed(std::string_view name, Palette& palette) {
    for (const PaletteName& entry : PaletteNames) {
        if (name == entry.Name) {
            palette = entry.Choice;
            return true;
        }
    }
    return false;
}

}  // namespace zirk
