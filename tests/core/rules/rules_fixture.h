#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "state/delays.h"
#include "state/input_state.h"
#include "state/player_state.h"
#include "state/playfield.h"
#include "render/actors.h"
#include "render/draw_queue.h"

namespace zirk {

// A fresh player 0 at the start of a Master game, with an empty walled well, set up by hand
// so that these tests rely on nothing but the records.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Players[0] = PlayerState{};
        Players[1] = PlayerState{};
        Playfields[0] = Playfield{};
        Playfields[1] = Playfield{};
        Input = InputState{};
        Draws = DrawQueue{};
        Actors = ActorTable{};

        PlayerState& p = Players[0];
        p.Field = &Playfields[0];
        p.VisibleRows = 20;
        p.FieldWidth = 10;
        p.FieldRows = PlayfieldRows;
        p.FieldColumns = PlayfieldColumns;
        p.ModeFlags = ModeFlags::PlayerZero;
        p.StateFlags = StateFlags::Playing;
        p.ScreenX = 110;
        p.ScreenY = 390;
        p.Combo = 1;
        p.LockTimer = EarlyLockDelay;
        p.LockDelay = EarlyLockDelay;
        p.ActiveFrames = 30;
        p.Phase = GamePhase::Lock;

        for (int row = 0; row < PlayfieldRows; ++row) {
            for (int column = 0; column < PlayfieldColumns; ++column) {
                const bool wall = row == 0 || column == 0 || column == PlayfieldColumns - 1;
                if (wall) Field().At(row, column).Kind = PieceType::Wall;
            }
        }
    }

    PlayerState& Player() { return Players[0]; }
    Playfield& Field() { return Playfields[0]; }

    static FieldCell Block(uint8_t kind, uint8_t flags = 0, uint16_t fade = 0) { return FieldCell{flags, kind, fade}; }

    void FillRow(int row, uint8_t kind = PieceType::T) {
        for (int column = 1; column <= 10; ++column) Field().At(row, column) = Block(kind);
    }
    // A row with one gap, never full.
    void FillRowBut(int row, int gapColumn, uint8_t kind = PieceType::T) {
        FillRow(row, kind);
        Field().At(row, gapColumn) = FieldCell{};
    }
    bool RowIsEmpty(int row) {
        for (int column = 1; column <= 10; ++column) {
            const FieldCell& c = Field().At(row, column);
            if (c.Flags != 0 || c.Kind != 0 || c.FadeTimer != 0) return false;
        }
        return true;
    }
};

// Test names for a table of cases: the case's Name with anything but letters and digits as '_'.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.Name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    }
};

}  // namespace zirk
