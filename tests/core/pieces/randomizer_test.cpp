/*
 * Checks the piece generator against a second copy of its arithmetic, kept here in Step and
 * DrawOf. The generator state lives in the player's RandomSeed, so a test plants a seed, lets the
 * game deal, and compares the piece, the history and the seed left behind. Comparing the seed also
 * fixes how many draws were spent, because each draw advances it once. Draws run from 0 to 6, and
 * a piece type is its draw plus 2.
 */
#include <algorithm>

#include "tests/support/game_fixture.h"
#include "pieces/randomizer.h"
#include "pieces/spawn.h"

namespace zirk::testing {
namespace {

using RandomizerTest = GameTest;

uint32_t Step(uint32_t seed) { return seed * 1103515245u + 12345u; }
// Takes bits 10 to 24 of the stepped state and reduces them to 0..6: state 12345 gives 12, and 12
// % 7 is 5.
uint8_t DrawOf(uint32_t seed) { return static_cast<uint8_t>(((seed >> 10) & 0x7FFF) % 7); }

TEST_F(RandomizerTest, StepsTheGeneratorFromStateZero) {
    P().RandomSeed = 0;
    EXPECT_EQ(NextRandom(P()), 5);
    EXPECT_EQ(P().RandomSeed, 12345u);
    EXPECT_EQ(NextRandom(P()), 5);
    EXPECT_EQ(NextRandom(P()), 3);
    EXPECT_EQ(NextRandom(P()), 3);
}

TEST_F(RandomizerTest, FirstTenPiecesFromSeedZero) {
    // InitPlayer dealt from TickSeed 0 in the fixture.
    EXPECT_EQ(P().History[0], 3);
    EXPECT_EQ(P().History[1], 1);
    EXPECT_EQ(P().History[2], 2);
    EXPECT_EQ(P().History[3], 2);
    EXPECT_EQ(P().RandomSeed, Step(Step(Step(0))));  // two O draws refused

    using namespace PieceType;
    const uint8_t expected[] = {J, I, L, S, J, T, O, L, Z, I};
    for (uint8_t piece : expected) {
        ResetPlayfield(Playfields[0]);
        P().Phase = GamePhase::Spawn;
        SpawnPiece(P());
        EXPECT_EQ(P().CurrentPiece, piece);
        EXPECT_EQ(P().Phase, GamePhase::Active);
    }
}

TEST_F(RandomizerTest, FirstPieceIsNeverZSOrO) {
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        P().RandomSeed = seed * 2654435761u;
        DealFirstPiece(P());
        EXPECT_NE(P().NextPiece, PieceType::Z);
        EXPECT_NE(P().NextPiece, PieceType::S);
        EXPECT_NE(P().NextPiece, PieceType::O);
        EXPECT_EQ(P().History[0] + 2, P().NextPiece);
    }
}

// A refused try costs two steps; the fifth try's second draw is taken unchecked.
TEST_F(RandomizerTest, NextPieceTakesOneThreeFiveSevenNineOrTenSteps) {
    // With 0 to 3 in the history, being refused comes down to a draw of 3 or less, which is what
    // the model below tests.
    const uint8_t history[4] = {0, 1, 2, 3};
    int allRefused = 0;
    for (uint32_t n = 0; n < 3000; ++n) {
        const uint32_t start = n * 2654435761u;
        P().RandomSeed = start;
        std::copy(history, history + 4, P().History);
        DrawNextPiece(P());

        uint32_t seed = start;
        int steps = 0;
        uint8_t taken = 0;
        for (int attempt = 1; attempt <= 5; ++attempt) {
            seed = Step(seed);
            ++steps;
            const uint8_t draw = DrawOf(seed);
            if (draw > 3) {
                taken = draw;
                break;
            }
            seed = Step(seed);
            ++steps;
            taken = DrawOf(seed);
        }
        allRefused += steps == 10;
        ASSERT_EQ(P().RandomSeed, seed) << "start " << start;
        ASSERT_EQ(P().NextPiece, taken + 2);
        ASSERT_EQ(P().History[0], taken);
        // The history shifts by one place, {0, 1, 2, 3} to {taken, 0, 1, 2}, so the oldest entry
        // drops out.
        ASSERT_EQ(P().History[1], 0);
        ASSERT_EQ(P().History[3], 2);
    }
    EXPECT_GT(allRefused, 0);  // the unchecked draw was exercised
}

}  // namespace
}  // namespace zirk::testing
