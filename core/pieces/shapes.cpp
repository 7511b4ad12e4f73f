#include "pieces/shapes.h"

namespace zirk {

namespace {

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

}  // namespace

constexpr uint16_t PieceShapes[7][4] = {
    /* I */ {Shape("..../XXXX/..../...."), Shape("..X./..X./..X./..X."), Shape("..../XXXX/..../...."), Shape("..X./..X./..X./..X.")},
    /* Z */ {Shape("..../XX../.XX./...."), Shape("..X./.XX./.X../...."), Shape("..../XX../.XX./...."), Shape("..X./.XX./.X../....")},
    /* S */ {Shape("..../.XX./XX../...."), Shape("X.../XX../.X../...."), Shape("..../.XX./XX../...."), Shape("X.../XX../.X../....")},
    /* J */ {Shape("..../XXX./..X./...."), Shape(".XX./.X../.X../...."), Shape("..../X.../XXX./...."), Shape(".X../.X../XX../....")},
    /* L */ {Shape("..../XXX./X.../...."), Shape(".X../.X../.XX./...."), Shape("..../..X./XXX./...."), Shape("XX../.X../.X../....")},
    /* O */ {Shape("..../.XX./.XX./...."), Shape("..../.XX./.XX./...."), Shape("..../.XX./.XX./...."), Shape("..../.XX./.XX./....")},
    /* T */ {Shape("..../XXX./.X../...."), Shape(".X../.XX./.X../...."), Shape("..../.X../XXX./...."), Shape(".X../XX../.X../....")},
};
static_assert(sizeof(PieceShapes) / sizeof(PieceShapes[0]) == 7);
static_assert(PieceShapes[0][0] == 0x00F0 && PieceShapes[0][1] == 0x4444);

bool ShapeCell(uint8_t type, uint8_t rotation, int row, int column) {
    return (PieceShapes[type - 2][rotation & 3] >> (row * 4 + column)) & 1u;
}

}  // namespace zirk
