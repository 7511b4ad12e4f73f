#pragma once
#include <cstdint>

#include "game/init_player.h"
#include "state/game_records.h"
#include "tests/support/state_fixture.h"

namespace zirk::testing {

// Every core record reset, and a fresh, playing player 0 made by InitPlayer at seed 0.
class GameTest : public StateTest {
protected:
    void SetUp() override {
        Records = GameRecords{};
        Players[0] = InitPlayer(0, ModeFlags::PlayerZero, StateFlags::Playing);
    }
    void TearDown() override { Records = GameRecords{}; }

    // Puts the current piece with its grid's top row in `row`, resting fraction as at spawn.
    static void Place(uint8_t type, uint8_t rotation, int16_t column, int row) {
        P().CurrentPiece = type;
        P().Rotation = rotation;
        P().PieceX = column;
        P().PieceY = (row << 16) | 0xFFFF;
    }
    static int Row() { return P().PieceY >> 16; }

    static void Block(int row, int column, uint8_t kind = PieceType::T) {
        Playfields[0].At(row, column) = FieldCell{0, kind, 0};
    }
};

}  // namespace zirk::testing
