/*
 * Deals pieces from a seed kept in the player's record, so the same seed and calls give the same
 * sequence. A draw is 0 to 6, and the piece number is the draw plus 2. History holds four draws,
 * newest first, and DrawNextPiece tries to avoid them.
 */
#include "pieces/randomizer.h"

#include "state/player_state.h"

namespace zirk {

namespace {

constexpr uint32_t Multiplier = 1103515245u;
constexpr uint32_t Increment = 12345u;
constexpr int DrawTries = 5;

// Draws 1 (Z), 2 (S) and 5 (O) never open a game.
constexpr bool OpensGame(uint8_t draw) { return draw != 1 && draw != 2 && draw != 5; }

bool InHistory(const PlayerState& player, uint8_t draw) {
    for (uint8_t entry : player.History) {
        if (entry == draw) {
            return true;
        }
    }
    return false;
}

}  // namespace

uint8_t NextRandom(PlayerState& player) {
    player.RandomSeed = player.RandomSeed * Multiplier + Increment;  // wraps modulo 2^32
    // From seed 0 the new seed is 12345; shifted right by 10 that is 12, and 12 % 7 draws 5.
    return static_cast<uint8_t>(((player.RandomSeed >> 10) & 0x7FFFu) % 7u);
}

void DealFirstPiece(PlayerState& player) {
    uint8_t draw = NextRandom(player);
    while (!OpensGame(draw)) {
        draw = NextRandom(player);
    }
    player.History[0] = draw;
    player.History[1] = 1;
    player.History[2] = 2;
    player.History[3] = 2;
    player.NextPiece = static_cast<uint8_t>(draw + 2);
}

void DrawNextPiece(PlayerState& player) {
    uint8_t taken = 0;
    // Five refused tries use ten random steps, and the tenth is taken even if it is in the
    // history.
    for (int attempt = 1; attempt <= DrawTries; ++attempt) {
        const uint8_t draw = NextRandom(player);
        if (!InHistory(player, draw)) {
            taken = draw;
            break;
        }
        // A refused draw costs one more step; the last try keeps it unchecked.
        const uint8_t extra = NextRandom(player);
        if (attempt == DrawTries) {
            taken = extra;
        }
    }
    player.History[3] = player.History[2];
    player.History[2] = player.History[1];
    player.History[1] = player.History[0];
    player.History[0] = taken;
    player.NextPiece = static_cast<uint8_t>(taken + 2);
}

}  // namespace zirk
