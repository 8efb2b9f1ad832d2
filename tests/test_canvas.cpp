/*
 * Checks the canvas's list of items, its record of changes, its search for the item under a point,
 * and the parsing of colours. Each canvas test builds a canvas of its own, so nothing carries over
 * from one to the next. Where changes are the subject, the record is emptied after the set-up, so
 * that what it holds afterwards comes from the step being tested.
 */
#include <gtest/gtest.h>

#include "toolkit/canvas.hpp"

using toolkit::Canvas;
using toolkit::Colour;

TEST(Canvas, IdsGrowAndItemsKeepCreationOrder) {
    Canvas canvas(600, 400, "#1a1a1a");
    const auto first = canvas.create_text(1, 2, "a", {"Arial", 12}, "white");
    const auto second = canvas.create_rectangle(0, 0, 20, 20, "#4CAF50", "#2e7d32", "snake");
    // The corners are given bottom right first, to see them put in order.
    const auto third = canvas.create_oval(20, 20, 0, 0, "#ff5252", "", "food");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    ASSERT_EQ(canvas.items().size(), 3u);
    EXPECT_EQ(canvas.items()[1].id, second);
    // Corners are kept in order whichever way they were given.
    EXPECT_EQ(canvas.items()[2].x1, 0);
    EXPECT_EQ(canvas.items()[2].x2, 20);
    canvas.delete_all();
    // Ids go on growing past a delete_all, so an id kept from before it cannot come to name a
    // newer item.
    EXPECT_GT(canvas.create_text(0, 0, "b", {"Arial", 12}, "white"), third);
}

TEST(Canvas, DeleteByTagLeavesTheRest) {
    Canvas canvas(600, 400, "#1a1a1a");
    const auto label = canvas.create_text(50, 20, "Score: 0", {"Arial", 14}, "white");
    for (int i = 0; i < 5; ++i) {
        canvas.create_rectangle(i * 20, 0, i * 20 + 20, 20, "#4CAF50", "#2e7d32", "snake");
    }
    canvas.create_oval(0, 0, 20, 20, "#ff5252", "#c62828", "food");
    canvas.delete_tag("snake");
    EXPECT_EQ(canvas.count_tagged("snake"), 0u);
    EXPECT_EQ(canvas.count_tagged("food"), 1u);
    EXPECT_NE(canvas.find(label), nullptr);
    canvas.delete_tag("");
    EXPECT_EQ(canvas.items().size(), 2u);
}

TEST(Canvas, SetTextChangesInPlaceAndMarksDirty) {
    Canvas canvas(600, 400, "#1a1a1a");
    const auto label = canvas.create_text(50, 20, "Score: 0", {"Arial", 14}, "white");
    canvas.create_rectangle(0, 0, 20, 20, "#4CAF50", "#2e7d32", "snake");
    // Creating the two items was itself a change; without this the next check would pass whatever
    // set_text did.
    canvas.forget_changes();
    canvas.set_text(label, "Score: 1");
    EXPECT_TRUE(canvas.changed());
    EXPECT_EQ(canvas.find(label)->text, "Score: 1");
    EXPECT_EQ(canvas.items().size(), 2u);
    canvas.forget_changes();
    // Neither an id that no item has nor the text already shown counts as a change.
    canvas.set_text(label + 100, "nobody");
    canvas.set_text(label, "Score: 1");
    EXPECT_FALSE(canvas.changed());
}

TEST(Colour, ParsesHexAndWhiteAndRejectsTheRest) {
    // Channels run from 0 to 1: ff is 255 / 255 and 80 is 128 / 255.
    EXPECT_EQ(Colour::parse("#ff0080"), (Colour{1.0, 0.0, 128 / 255.0, true}));
    EXPECT_EQ(Colour::parse("#4CAF50"), Colour::parse("#4caf50"));
    EXPECT_EQ(Colour::parse("white"), (Colour{1.0, 1.0, 1.0, true}));
    EXPECT_FALSE(Colour::parse("").present);
    // One digit short, a name other than white, digits that are not hexadecimal, and seven
    // characters without the hash, which a check of length alone would let through.
    for (const char* bad : {"#12345", "red", "#gg0000", "1a1a1a1"}) {
        EXPECT_THROW(Colour::parse(bad), std::invalid_argument) << bad;
    }
}

// A record left unread grows only so far; past that it says that everything changed.
TEST(Canvas, ALongRecordOfChangesBecomesEverything) {
    toolkit::Canvas canvas(600, 400, "#1a1a1a");
    const auto label = canvas.create_text(50, 20, "Score: 0", {"Arial", 14}, "white");
    canvas.forget_changes();
    // The first round sets the text already there, so only nine of the ten are changes, far below
    // the limit.
    for (int i = 0; i < 10; ++i) {
        canvas.set_text(label, "Score: " + std::to_string(i));
    }
    EXPECT_FALSE(canvas.changes().everything);
    // The text stands at "Score: 9" here, so all 2000 rounds change it and the record must
    // overflow.
    for (int i = 0; i < 2000; ++i) {
        canvas.set_text(label, "Score: " + std::to_string(i));
    }
    EXPECT_TRUE(canvas.changes().everything);
    EXPECT_LE(canvas.changes().retexted.size(), 1024u);
    canvas.forget_changes();
    EXPECT_FALSE(canvas.changes().everything);
}

// The topmost item under a point, each box grown about its middle to at least the reach.
TEST(Canvas, ItemAtFindsTheTopmostItemGrownToTheReach) {
    toolkit::Canvas canvas(600, 400, "#000000");
    const toolkit::ItemId below = canvas.create_rectangle(100, 100, 200, 200, "#ff0000", "");
    const toolkit::ItemId above = canvas.create_rectangle(150, 150, 160, 160, "#00ff00", "");
    EXPECT_EQ(canvas.item_at(155, 155), above);
    EXPECT_EQ(canvas.item_at(120, 120), below);
    EXPECT_EQ(canvas.item_at(300, 300), 0);
    EXPECT_EQ(canvas.item_at(164, 155), below) << "the small one, not grown";
    EXPECT_EQ(canvas.item_at(164, 155, 20), above) << "grown to 20 a side: 145 to 165";
    // The large box is 100 a side, more than 44, so its left edge stays at 100. The small one
    // grows to 133 to 177 and does not reach 99 either.
    EXPECT_EQ(canvas.item_at(99, 150, 44), 0) << "a box already larger is not grown";
}

TEST(Canvas, ATextLiesWhereItsPainterSaysAndNowhereBefore) {
    toolkit::Canvas canvas(600, 400, "#000000");
    const toolkit::ItemId text = canvas.create_text(300, 200, "label", {"Arial", 12}, "white");
    EXPECT_EQ(canvas.item_at(300, 200), 0);
    canvas.measure_texts_with([](const toolkit::Item& item) {
        // For the text at (300, 200) this is a box from 280 to 320 across and 192 to 208 down.
        return std::optional<toolkit::Box>({item.x1 - 20, item.y1 - 8, item.x1 + 20, item.y1 + 8});
    });
    EXPECT_EQ(canvas.item_at(300, 200), text);
    EXPECT_EQ(canvas.item_at(300, 215), 0);
    // The box is 16 high, so a reach of 44 grows it to 178 to 222, which takes in 215.
    EXPECT_EQ(canvas.item_at(300, 215, 44), text);
}
