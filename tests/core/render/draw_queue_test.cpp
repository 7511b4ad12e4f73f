/*
 * Tests the list of draw requests that is filled during a frame and drawn in one go. QueueDraw
 * stores each request in the next array entry and links it into a list ordered by depth;
 * RunDrawQueue walks the list from Head, sends stack requests to the playfield drawing and the
 * rest to the sprite drawing, then empties the queue. Later draws overwrite earlier ones, so the
 * end of the list is what stays visible.
 */
#include "render/draw_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/sprite.h"
#include "tests/support/render_fixture.h"

namespace zirk::testing {
namespace {

const char16_t OneLetter[] = u"A";
const Sprite Dot = {0, 0, 1, 1, OneLetter};
constexpr int32_t One = 0x10000;

class DrawQueueTest : public RenderTest {
protected:
    // Each request carries its queue position in Frame, so the list order can be read back.
    void Queue(uint16_t depth) {
        // Dot has a single frame, so only the first request queued this way, with Frame 0, can be
        // drawn; a later one would read past its letter.
        QueueDraw(&Dot, 0, 0, depth, static_cast<uint16_t>(queued++), 0x07, 0, One, One, nullptr);
    }
    std::vector<int> ListOrder() const {
        std::vector<int> order;
        // The size limit ends the walk if a bad link makes the list circular; a full queue holds
        // fewer than 200 entries.
        for (const DrawRequest* r = Draws.Head; r != nullptr && order.size() <= 200; r = r->Next)
            order.push_back(r->Frame);
        return order;
    }
    int queued = 0;
};

TEST_F(DrawQueueTest, ListFollowsDepthWithTheFirstQueuedOfEqualsLast) {
    // A new request goes in front of those with its own depth. In the last case the two 60s come
    // out as 5, 0, then the 80s as 4, 2 and the 100s as 3, 1. Depth 0 is the exception to rising
    // order: it ends up behind 10.
    const struct {
        std::vector<uint16_t> Depths;
        std::vector<int> Order;  // queue positions in drawing order
    } cases[] = {
        {{100, 100, 80, 60}, {3, 2, 1, 0}},   // 60, 80, second 100, first 100
        {{100, 108, 115}, {0, 1, 2}},         // 115 linked after 108
        {{115, 100, 108}, {1, 2, 0}},
        {{0, 10}, {1, 0}},                    // a depth-0 entry is never a predecessor
        {{80, 80, 80}, {2, 1, 0}},
        {{60, 100, 80, 100, 80, 60}, {5, 0, 4, 2, 3, 1}},
    };
    for (const auto& c : cases) {
        // Every case needs an empty queue, and the counter must restart with it so that Frame
        // equals the array index.
        SetUp();
        queued = 0;
        for (uint16_t depth : c.Depths) Queue(depth);
        EXPECT_EQ(Draws.Count, static_cast<int>(c.Depths.size()));
        EXPECT_EQ(ListOrder(), c.Order);
        for (int i = 0; i < Draws.Count; ++i) EXPECT_EQ(Draws.Entries[i].Frame, i);  // array keeps queue order
    }
}

TEST_F(DrawQueueTest, EqualDepthQueuedFirstEndsOnTop) {
    QueueDraw(&Dot, 8, 8, 100, 0, 0x01, 0, One, One, nullptr);
    QueueDraw(&Dot, 8, 8, 100, 0, 0x02, 0, One, One, nullptr);
    QueueDraw(&Dot, 8, 8, 60, 0, 0x03, 0, One, One, nullptr);
    // All three cells written are counted, although they are the same cell. The drawing order is
    // 0x03, 0x02, 0x01, so the first one queued stays on top.
    EXPECT_EQ(RunDrawQueue(Screen), 3);
    EXPECT_EQ(Cell(1, 1).Attributes, 0x01);
}

TEST_F(DrawQueueTest, The129thRequestIsDropped) {
    for (int i = 0; i < DrawQueueCapacity + 1; ++i) {
        // Gives each request its own cell, wrapping after 80 columns, so touched cells can be
        // counted. Request 128 lands at column 47 of row 1, and the dropped one would have been at
        // column 48.
        const auto x = static_cast<int16_t>((i % ScreenColumns) * 8);
        const auto y = static_cast<int16_t>((i / ScreenColumns) * 8);
        QueueDraw(&Dot, x, y, 50, 0, 0x07, 0, One, One, nullptr);
    }
    EXPECT_EQ(Draws.Count, DrawQueueCapacity);
    EXPECT_EQ(RunDrawQueue(Screen), DrawQueueCapacity);
    EXPECT_EQ(TouchedCells(), DrawQueueCapacity);
    EXPECT_EQ(Cell(DrawQueueCapacity - 1 - ScreenColumns, 1).Char, u'A');
    EXPECT_TRUE(Untouched(DrawQueueCapacity - ScreenColumns, 1));
}

TEST_F(DrawQueueTest, RunningEmptiesTheQueue) {
    EXPECT_EQ(RunDrawQueue(Screen), 0);
    EXPECT_EQ(TouchedCells(), 0);

    Queue(10);
    EXPECT_EQ(RunDrawQueue(Screen), 1);
    EXPECT_EQ(Draws.Count, 0);
    // Wipes the first dot so that any touched cell after the second run would mean a request was
    // drawn again.
    ClearToBackground(Screen);
    EXPECT_EQ(RunDrawQueue(Screen), 0);
    EXPECT_EQ(TouchedCells(), 0);

    // The next frame starts a fresh list from entry 0.
    Queue(20);
    EXPECT_EQ(Draws.Head, &Draws.Entries[0]);
    EXPECT_EQ(Draws.Head->Next, nullptr);
}

TEST_F(DrawQueueTest, NullSpriteIsSkippedEvenForAStack) {
    Playfield& field = *Players[0].Field;
    field.At(1, 1) = FieldCell{CellFlags::Fading, PieceType::T, 100};
    QueueDraw(nullptr, 8, 8, 10, 0, 0x07, 0, One, One, nullptr);
    QueueDraw(nullptr, Players[0].ScreenX, Players[0].ScreenY, 80, 0, 0, DrawFlags::StackRequest | DrawFlags::Solid,
              One, One, &Players[0]);
    Queue(90);
    EXPECT_EQ(RunDrawQueue(Screen), 1);
    EXPECT_EQ(TouchedCells(), 1);
    EXPECT_EQ(field.At(1, 1).FadeTimer, 100);  // the stack was not drawn, so not aged
}

TEST_F(DrawQueueTest, StackRequestRoutesToThePlayfield) {
    Playfield& field = *Players[0].Field;
    field.At(1, 1) = FieldCell{CellFlags::Fading, PieceType::T, 100};
    // The sprite must be non-null for the request to be handled, but the player's field decides
    // what is drawn. One field block covers two by two screen cells, hence 4.
    QueueDraw(&BlockSprite, Players[0].ScreenX, Players[0].ScreenY, 80, 0, 0,
              DrawFlags::StackRequest | DrawFlags::Solid, One, One, &Players[0]);
    EXPECT_EQ(RunDrawQueue(Screen), 4);
    EXPECT_EQ(Cell(3, 45).Attributes, 0x30);  // T is cyan
    // Drawing the stack also ages its fading blocks by one, so running such a request changes game
    // state.
    EXPECT_EQ(field.At(1, 1).FadeTimer, 99);
}

TEST_F(DrawQueueTest, StackRequestWithoutPlayerIsASprite) {
    // Without a player the stack flag has no effect and the position is read as for any sprite: 16
    // and 24 units are column 2, row 3.
    QueueDraw(&Dot, 16, 24, 80, 0, ColourWord(6, 5), DrawFlags::StackRequest | DrawFlags::Solid, One, One,
              nullptr);
    EXPECT_EQ(RunDrawQueue(Screen), 1);
    EXPECT_EQ(Cell(2, 3).Char, u'A');
    EXPECT_EQ(Cell(2, 3).Attributes, 0x0D);  // untiled Solid brightens the colour
}

}  // namespace
}  // namespace zirk::testing
