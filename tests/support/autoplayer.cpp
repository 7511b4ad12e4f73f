#include "tests/support/autoplayer.h"

#include "state/input_state.h"
#include "state/player_state.h"
#include "pieces/collision.h"
#include "state/playfield.h"
#include "pieces/shapes.h"
#include "pieces/spawn.h"

namespace zirk::testing {

namespace {

constexpr int FirstRow = 1;
constexpr int LastRow = 20;
constexpr int FirstColumn = 1;
constexpr int LastColumn = 10;
constexpr uint16_t GiveUpFrames = 6;  // blocked this long: lock where it is
constexpr uint32_t SlipChance = 200;   // one frame in this many is a random key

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

int ClearFullRows(Occupancy& occupancy) {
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
    return cleared;
}

// Lower is better: height, holes and roughness against cleared rows, with the weights of a
// well-known hand-tuned player.
double Weigh(const Occupancy& occupancy, int cleared) {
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

Occupancy WithPiece(const Occupancy& stack, uint8_t piece, uint8_t rotation, int row, int column) {
    Occupancy placed = stack;
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 4; ++j) {
            const int fieldRow = row - k;
            const int fieldColumn = column + j;
            if (ShapeCell(piece, rotation, k, j) && fieldRow >= 0 && fieldRow < PlayfieldRows &&
                fieldColumn >= 0 && fieldColumn < PlayfieldColumns) {
                placed.Filled[fieldRow][fieldColumn] = true;
            }
        }
    }
    return placed;
}

int16_t RestingRow(const PlayerState& probe, int16_t row, int16_t column, uint8_t rotation) {
    while (row > 0 && !PieceCollides(probe, static_cast<int16_t>(row - 1), column, rotation)) --row;
    return row;
}

// Every place the probe's piece comes to rest from (row, column): turned where it rests,
// then slid one way. At 20G it slides along the stack and reaches only the columns it can
// pass into.
template <typename Visit>
void ForEachPlacement(const PlayerState& probe, int16_t startRow, int16_t startColumn, Visit visit) {
    for (uint8_t rotation = 0; rotation < 4; ++rotation) {
        if (PieceCollides(probe, startRow, startColumn, rotation)) continue;
        for (int direction : {-1, 1}) {
            int16_t column = startColumn;
            int16_t row = RestingRow(probe, startRow, column, rotation);
            for (;;) {
                // The start column is seen in both directions; once is enough.
                if (direction == -1 || column != startColumn) visit(rotation, column, row);
                const auto next = static_cast<int16_t>(column + direction);
                if (PieceCollides(probe, row, next, rotation)) break;
                column = next;
                row = RestingRow(probe, row, column, rotation);
            }
        }
    }
}

// A player record over a playfield made from the occupancy, for trying the next piece.
struct Probe {
    Playfield Field;
    PlayerState Player;

    Probe(const PlayerState& real, const Occupancy& occupancy, uint8_t piece) : Field{}, Player(real) {
        for (int row = 0; row < PlayfieldRows; ++row) {
            for (int column = 0; column < PlayfieldColumns; ++column) {
                Field.At(row, column).Kind = occupancy.Filled[row][column] ? PieceType::Wall : PieceType::Empty;
            }
        }
        Player.Field = &Field;
        Player.CurrentPiece = piece;
    }
};

constexpr int LookaheadCandidates = 6;
constexpr double ToppedOut = 1e9;

}  // namespace

Autoplayer::Target Autoplayer::ChooseTarget(const PlayerState& player) const {
    struct Candidate {
        Target Place;
        Occupancy After;
        int Cleared;
        double Weight;
    };
    const Occupancy stack = OccupancyOf(*player.Field);
    Candidate best[LookaheadCandidates];
    int kept = 0;
    ForEachPlacement(player, static_cast<int16_t>(player.PieceY >> 16), player.PieceX,
                     [&](uint8_t rotation, int16_t column, int16_t row) {
        Candidate candidate{{rotation, column}, WithPiece(stack, player.CurrentPiece, rotation, row, column), 0, 0};
        candidate.Cleared = ClearFullRows(candidate.After);
        candidate.Weight = Weigh(candidate.After, candidate.Cleared);
        // Keeps the few best, lightest first.
        int at = kept < LookaheadCandidates ? kept++ : LookaheadCandidates;
        if (at == LookaheadCandidates) {
            if (candidate.Weight >= best[LookaheadCandidates - 1].Weight) return;
            at = LookaheadCandidates - 1;
        }
        while (at > 0 && best[at - 1].Weight > candidate.Weight) {
            best[at] = best[at - 1];
            --at;
        }
        best[at] = candidate;
    });
    if (kept == 0) return Target{player.Rotation, player.PieceX};

    // The next piece comes in at the top of the middle; the place that leaves it the best
    // place of its own wins.
    Target chosen = best[0].Place;
    double chosenWeight = ToppedOut * 2;
    for (int i = 0; i < kept; ++i) {
        const Probe probe(player, best[i].After, player.NextPiece);
        double nextWeight = ToppedOut;
        if (!PieceCollides(probe.Player, SpawnRow, SpawnColumn, 0)) {
            const int16_t rest = RestingRow(probe.Player, SpawnRow, SpawnColumn, 0);
            ForEachPlacement(probe.Player, rest, SpawnColumn, [&](uint8_t rotation, int16_t column, int16_t row) {
                Occupancy after = WithPiece(best[i].After, player.NextPiece, rotation, row, column);
                const int cleared = ClearFullRows(after);
                const double weight = Weigh(after, best[i].Cleared + cleared);
                if (weight < nextWeight) nextWeight = weight;
            });
        }
        if (nextWeight < chosenWeight) {
            chosenWeight = nextWeight;
            chosen = best[i].Place;
        }
    }
    return chosen;
}

uint8_t Autoplayer::SteerTowards(const PlayerState& player) {
    if (player.PieceX == lastColumn_ && player.Rotation == lastRotation_) {
        ++framesStuck_;
    } else {
        framesStuck_ = 0;
    }
    lastColumn_ = player.PieceX;
    lastRotation_ = player.Rotation;
    const bool inPlace = player.Rotation == target_.Rotation && player.PieceX == target_.Column;
    if (careful_ && inPlace) return 0;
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
    if (!careful_ && random_.Below(SlipChance) == 0) keys = static_cast<uint8_t>(random_.Next() & 0xFE);
    lastKeys_ = keys;
    return keys;
}

}  // namespace zirk::testing
