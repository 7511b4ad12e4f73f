#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "game/init_player.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/run_counters.h"
#include "state/playfield.h"

namespace zirk::testing {

// Every test starts from zeroed globals and a fresh, playing player 0 at seed 0.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        Players[0] = InitPlayer(0, ModeFlags::PlayerZero, StateFlags::Playing);
    }
    void TearDown() override { ResetGlobals(); }

    static void ResetGlobals() {
        Players[0] = PlayerState{};
        Players[1] = PlayerState{};
        Playfields[0] = Playfield{};
        Playfields[1] = Playfield{};
        Input = InputState{};
        TickSeed = 0;
        FrameCounter = 0;
    }

    static PlayerState& P() { return Players[0]; }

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

    // One frame of keys for player 0, through the held and pressed update.
    static void Keys(uint8_t now) {
        const uint8_t keys[2] = {now, 0};
        UpdateHeldAndPressed(keys);
    }
};

}  // namespace zirk::testing
