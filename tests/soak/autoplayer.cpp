#include "tests/soak/autoplayer.h"

#include "game/input_state.h"
#include "game/player_state.h"
#include "pieces/collision.h"
#include "pieces/playfield.h"
#include "pieces/shapes.h"

namespace zirk::soak {

namespace {

constexpr int FirstRow = 1;
constexpr int LastRow = 20;
constexpr int FirstColumn = 1;
constexpr int LastColumn = 10;
constexpr uint16_t GiveUpFrames = 6;  // blocked this long: lock where it is
constexpr uint32_t SlipChance = 100000;    // one frame in this many is a random key

// The stack as plain occupancy, for weighing a placement.
struct Occupancy {
    bool Filled[PlayfieldRows][PlayfieldColumns];
};

Occupancy OccupancyOf(const Playfield& field) {
    Occupancy occupancy{};
    for (int row = 0; row < PlayfieldRows; ++row) {
        for (int column = 0; column < PlayfieldColumns; ++column) {
            occupancy.Filled[row][column] = IsOccupied(field.At(row, column));
        }
    }
    return occupancy;
}

// Lower is better: height, holes and roughness against cleared rows, with the weights of a
// well-known hand-tuned player.
double Weigh(Occupancy& occupancy) {
    int cleared = 0;
    for (int row = FirstRow; row <= LastRow; ++row) {
        bool full = true;
        for (int column = FirstColumn; column <= LastColumn; ++column) full = full && occupancy.Filled[row][column];
        if (!full) continue;
        ++cleared;
        for (int above = row; above < LastRow; ++above) {
            for (int column = FirstColumn; column <= LastColumn; ++column) {
                occupancy.Filled[above][column] = occupancy.Filled[above + 1][column];
            }
        }
        for (int column = FirstColumn; column <= LastColumn; ++column) occupancy.Filled[LastRow][column] = false;
        --row;
    }
    int heights = 0;
    int holes = 0;
    int roughness = 0;
    int previousHeight = -1;
    for (int column = FirstColumn; column <= LastColumn; ++column) {
        int height = 0;
        for (int row = LastRow; row >= FirstRow; --row) {
            if (occupancy.Filled[row][column]) {
                height = row;
                break;
            }
        }
        for (int row = 1; row < height; ++row) holes += !occupancy.Filled[row][column];
        heights += height;
        if (previousHeight >= 0) roughness += height > previousHeight ? height - previousHeight : previousHeight - height;
        previousHeight = height;
    }
    return 0.51 * heights + 0.36 * holes + 0.18 * roughness - 0.76 * cleared;
}

}  // namespace

Autoplayer::Target Autoplayer::ChooseTarget(const PlayerState& player) const {
    const Occupancy stack = OccupancyOf(*player.Field);
    Target best{player.Rotation, player.PieceX};
    double bestWeight = 1e18;
    for (uint8_t rotation = 0; rotation < 4; ++rotation) {
        if (PieceCollides(player, player.PieceY >> 16, player.PieceX, rotation)) continue;
        for (int direction : {-1, 1}) {
            // At 20G the piece slides along the stack: it reaches only the columns it can
            // pass into from where it rests.
            int16_t column = player.PieceX;
            auto row = static_cast<int16_t>(player.PieceY >> 16);
            while (row > 0 && !PieceCollides(player, static_cast<int16_t>(row - 1), column, rotation)) --row;
            for (;;) {
                Occupancy placed = stack;
                for (int k = 0; k < 4; ++k) {
                    for (int j = 0; j < 4; ++j) {
                        const int fieldRow = row - k;
                        const int fieldColumn = column + j;
                        if (ShapeCell(player.CurrentPiece, rotation, k, j) && fieldRow >= 0 &&
                            fieldRow < PlayfieldRows && fieldColumn >= 0 && fieldColumn < PlayfieldColumns) {
                            placed.Filled[fieldRow][fieldColumn] = true;
                        }
                    }
                }
                const double weight = Weigh(placed);
                if (weight < bestWeight) {
                    bestWeight = weight;
                    best = Target{rotation, column};
                }
                const auto next = static_cast<int16_t>(column + direction);
                if (PieceCollides(player, row, next, rotation)) break;
                column = next;
                while (row > 0 && !PieceCollides(player, static_cast<int16_t>(row - 1), column, rotation)) --row;
            }
        }
    }
    return best;
}

uint8_t Autoplayer::SteerTowards(const PlayerState& player) {
    if (player.PieceX == lastColumn_ && player.Rotation == lastRotation_) {
        ++framesStuck_;
    } else {
        framesStuck_ = 0;
    }
    lastColumn_ = player.PieceX;
    lastRotation_ = player.Rotation;
    if (framesStuck_ > GiveUpFrames) return KeyBits::Down;

    if (player.Rotation != target_.Rotation) {
        // A turn needs a fresh press: let go for a frame between two.
        if (lastKeys_ & KeyBits::Rotation) return 0;
        const uint8_t counterClockwise = random_.Below(2) == 0 ? KeyBits::A : KeyBits::D;
        return ((target_.Rotation - player.Rotation) & 3) == 3 ? KeyBits::S : counterClockwise;
    }
    // Taps beat the auto-repeat delay: one column every other frame.
    if (player.PieceX != target_.Column && (lastKeys_ & (KeyBits::Left | KeyBits::Right))) return 0;
    if (player.PieceX < target_.Column) return KeyBits::Right;
    if (player.PieceX > target_.Column) return KeyBits::Left;
    // Up alone only measures a drop; now and then it is held on the way, for the bonus.
    return random_.Below(8) == 0 ? KeyBits::Up : KeyBits::Down;
}

uint8_t Autoplayer::NextKeys(const PlayerState& player) {
    uint8_t keys = 0;
    if (player.Phase != GamePhase::Active) {
        planned_ = false;
    } else {
        if (!planned_) {
            target_ = ChooseTarget(player);
            planned_ = true;
            framesStuck_ = 0;
        }
        keys = SteerTowards(player);
    }
    if (random_.Below(SlipChance) == 0) keys = static_cast<uint8_t>(random_.Next() & 0xFE);
    lastKeys_ = keys;
    return keys;
}

}  // namespace zirk::soak
