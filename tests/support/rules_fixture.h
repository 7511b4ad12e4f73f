#pragma once
#include <cctype>
#include <cstdint>
#include <string>

#include "render/actors.h"
#include "render/draw_queue.h"
#include "tests/support/state_fixture.h"

namespace zirk::testing {

// A fresh player 0 locking its first piece in an empty walled well, made by hand.
class RulesTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        StartPlayerZero();
        Player().ActiveFrames = 30;
        Player().Phase = GamePhase::Lock;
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

}  // namespace zirk::testing
