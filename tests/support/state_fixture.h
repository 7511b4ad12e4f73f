#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "state/delays.h"
#include "state/game_records.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"

namespace zirk::testing {

// The base of the core's fixtures: every test starts from the records as the program starts
// with them and leaves them so (all of them: they are one value). It needs the lowest layer
// only, as its helpers do.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override { Records = GameRecords{}; }
    void TearDown() override { Records = GameRecords{}; }

    static PlayerState& P() { return Players[0]; }

    // Player `index`'s empty walled well, and where the record says it is and how big.
    static void SetUpWell(int index) {
        Playfield& field = Playfields[index];
        ResetPlayfield(field);
        PlayerState& player = Players[index];
        player.Field = &field;
        player.VisibleRows = 20;
        player.FieldWidth = 10;
        player.FieldRows = PlayfieldRows;
        player.FieldColumns = PlayfieldColumns;
        player.PlayerIndex = static_cast<uint8_t>(index);
        player.ScreenX = index == 0 ? 110 : 430;
        player.ScreenY = 390;
    }

    // A fresh player 0 at the start of a Master game in an empty walled well, made by hand
    // (InitPlayer less its first deal) so that a layer's tests rely on nothing but the records.
    static void StartPlayerZero() {
        Players[0] = PlayerState{};
        SetUpWell(0);
        PlayerState& p = Players[0];
        p.ModeFlags = ModeFlags::PlayerZero;
        p.StateFlags = StateFlags::Playing;
        p.Combo = 1;
        p.LockTimer = EarlyLockDelay;
        p.LockDelay = EarlyLockDelay;
    }

    // One frame of keys for player 0, through the held and pressed update.
    static void Keys(uint8_t now) {
        const uint8_t keys[2] = {now, 0};
        UpdateHeldAndPressed(keys);
    }
};

}  // namespace zirk::testing
