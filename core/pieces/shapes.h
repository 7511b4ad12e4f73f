#pragma once
#include <cstdint>

#include "state/playfield.h"
#include "state/table_checks.h"

namespace zirk {

// "rrrr/rrrr/rrrr/rrrr", top row first, X occupied: bit (row * 4 + column).
constexpr uint16_t Shape(const char (&rows)[20]) {
    uint16_t bits = 0;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (rows[row * 5 + column] == 'X') {
                bits = static_cast<uint16_t>(bits | (1u << (row * 4 + column)));
            }
        }
    }
    return bits;
}

// Bit (row * 4 + column) of an entry is set when that cell of the 4 by 4 grid is occupied;
// row 0 is the top. Indexed by [type - 2][rotation]; rotation + 1 is a quarter turn
// counter-clockwise.
inline constexpr uint16_t PieceShapes[][4] = {
    /* I */ {Shape("..../XXXX/..../...."), Shape("..X./..X./..X./..X."), Shape("..../XXXX/..../...."), Shape("..X./..X./..X./..X.")},
    /* Z */ {Shape("..../XX../.XX./...."), Shape("..X./.XX./.X../...."), Shape("..../XX../.XX./...."), Shape("..X./.XX./.X../....")},
    /* S */ {Shape("..../.XX./XX../...."), Shape("X.../XX../.X../...."), Shape("..../.XX./XX../...."), Shape("X.../XX../.X../....")},
    /* J */ {Shape("..../XXX./..X./...."), Shape(".XX./.X../.X../...."), Shape("..../X.../XXX./...."), Shape(".X../.X../XX../....")},
    /* L */ {Shape("..../XXX./X.../...."), Shape(".X../.X../.XX./...."), Shape("..../..X./XXX./...."), Shape("XX../.X../.X../....")},
    /* O */ {Shape("..../.XX./.XX./...."), Shape("..../.XX./.XX./...."), Shape("..../.XX./.XX./...."), Shape("..../.XX./.XX./....")},
    /* T */ {Shape("..../XXX./.X../...."), Shape(".X../.XX./.X../...."), Shape("..../.X../XXX./...."), Shape(".X../XX../.X../....")},
};
static_assert(CountOf(PieceShapes) == PieceType::T - PieceType::I + 1,
              "PieceShapes needs one row of four rotations per piece type, I to T");
static_assert(PieceShapes[0][0] == 0x00F0 && PieceShapes[0][1] == 0x4444,
              "PieceShapes row 0 is the I piece: flat 0x00F0, upright 0x4444");

// Every shape is four blocks; a row left out is zero-filled and caught here.
constexpr bool EveryShapeHasFourBlocks() {
    for (const auto& rotations : PieceShapes) {
        for (uint16_t bits : rotations) {
            int blocks = 0;
            for (int cell = 0; cell < 16; ++cell) blocks += (bits >> cell) & 1;
            if (blocks != 4) return false;
        }
    }
    return true;
}
static_assert(EveryShapeHasFourBlocks(), "every rotation in PieceShapes must have exactly four blocks");

// type 2..8, rotation, row and column 0..3.
bool ShapeCell(uint8_t type, uint8_t rotation, int row, int column);

}  // namespace zirk
