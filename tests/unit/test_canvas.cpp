/*
 * Checks how the canvas keeps items, colours and tags, what it counts as a change, and which item
 * it finds under a point. Expected colours come from parsing the same spec afresh, so whatever the
 * canvas keeps for reuse is held against the parser. Tests that expect a throw skip themselves
 * first where the build catches no exception. Each canvas test has a canvas of its own and depends
 * on no other.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "support/skips.hpp"
#include "toolkit/canvas.hpp"
#include "toolkit/testing.hpp"

using toolkit::Canvas;
using toolkit::Colour;

// An item's place in the list is the order of its creation, and its id grows with it.
TEST(Canvas, IdsGrowAndItemsKeepCreationOrder) {
    Canvas canvas(600, 400, "#1a1a1a");
    const auto first = canvas.create_text(1, 2, "a", {"Arial", 12}, "white");
    const auto second = canvas.create_rectangle(0, 0, 20, 20, "#4CAF50", "#2e7d32", "snake");
    const auto third = canvas.create_oval(20, 20, 0, 0, "#ff5252", "", "food");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    ASSERT_EQ(canvas.items().size(), 3u);
    EXPECT_EQ(canvas.items()[1].id, second);
    // Corners are kept in order whichever way they were given.
    EXPECT_EQ(canvas.items()[2].x1, 0);
    EXPECT_EQ(canvas.items()[2].x2, 20);
    canvas.delete_all();
    // Emptying the canvas does not start the ids again, so the new item's id still lies above the
    // last one deleted.
    EXPECT_GT(canvas.create_text(0, 0, "b", {"Arial", 12}, "white"), third);
}

TEST(Canvas, DeleteByTagLeavesTheRest) {
    Canvas canvas(600, 400, "#1a1a1a");
    const auto label = canvas.create_text(50, 20, "Score: 0", {"Arial", 14}, "white");
    for (int i = 0; i < 5; ++i) {
        canvas.create_rectangle(i * 20, 0, i * 20 + 20, 20, "#4CAF50", "#2e7d32", "snake");
    }
    canvas.create_oval(0, 0, 20, 20, "#ff5252", "#c62828", "food");
    // All five squares go at once, while the label and the oval stay.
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
    // Forgets the creations, so that only set_text can account for the change seen next.
    canvas.forget_changes();
    canvas.set_text(label, "Score: 1");
    EXPECT_TRUE(canvas.changed());
    EXPECT_EQ(canvas.find(label)->text, "Score: 1");
    EXPECT_EQ(canvas.items().size(), 2u);
    canvas.forget_changes();
    // An unknown id is passed over without a change, and so is a text equal to the one in place.
    canvas.set_text(label + 100, "nobody");
    canvas.set_text(label, "Score: 1");
    EXPECT_FALSE(canvas.changed());
}

TEST(Colour, ParsesHexAndWhiteAndRejectsTheRest) {
    SKIP_WITHOUT_EXCEPTIONS();
    // Channels are whole numbers from 0 to 255, so 80 in hexadecimal is exactly 128 and can be
    // compared without rounding.
    EXPECT_EQ(Colour::parse("#ff0080"), (Colour{255, 0, 128, true}));
    EXPECT_EQ(Colour::parse("#4CAF50"), Colour::parse("#4caf50"));
    EXPECT_EQ(Colour::parse("white"), (Colour{255, 255, 255, true}));
    EXPECT_FALSE(Colour::parse("").present);
    // The last one has the length of a good spec but no hash, and "#gg0000" has the hash and the
    // length but no valid digits.
    for (const char* bad : {"#12345", "red", "#gg0000", "1a1a1a1"}) {
        EXPECT_THROW(Colour::parse(bad), std::invalid_argument) << bad;
    }
}

// Colours and tags met again are taken from what the canvas keeps: a spec one character apart,
// anywhere in it, is another colour, and a tag is the same tag whatever string names it.
TEST(Canvas, KeptColoursAndTagsTellEveryCharacterApart) {
    toolkit::Canvas canvas(600, 400, "#000000");
    // Neighbours differ in the last, a middle or the first digit, or have two digits swapped, so a
    // comparison that skips any of these would hand back the wrong colour. "#4caf50" returns after
    // others have come between, and its capital spelling must give the same colour.
    const char* specs[] = {"#4caf50", "#4caf51", "#4cbf50", "#5caf50", "#4caf50", "white",
                           "#ffffff", "#4CAF50", "#2e7d32", "#2e7d23", "#4caf50", ""};
    for (const char* spec : specs) {
        canvas.create_rectangle(0, 0, 20, 20, spec, spec, "snake");
        EXPECT_EQ(canvas.items().back().fill, Colour::parse(spec)) << spec;
        EXPECT_EQ(canvas.items().back().outline, Colour::parse(spec)) << spec;
    }
    // The fill stays the same while the outline changes, then repeats, so the two must be told
    // apart within one item.
    for (const char* outline : {"#2e7d32", "#2e7d33", "#2e7d33", ""}) {
        canvas.create_rectangle(0, 0, 20, 20, "#4caf50", outline, "snake");
        EXPECT_EQ(canvas.items().back().outline, Colour::parse(outline)) << outline;
    }
    // Built at run time, so its characters lie elsewhere than the literal's: tags must be compared
    // by their letters and not by address.
    std::string tag = "snak";
    tag += 'e';
    canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "", tag);
    // Begins with "snake" but is another tag, so a match on the beginning would count it wrongly.
    canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "", "snakes");
    canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "", "a tag longer than sixteen letters");
    // Differs from the tag above in its last letter only, far past the sixteenth.
    canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "", "a tag longer than sixteen letterz");
    // Twelve from the specs, four from the outlines and the one whose tag was built up make 17.
    EXPECT_EQ(canvas.count_tagged("snake"), std::size(specs) + 5);
    canvas.delete_tag(std::string("snake"));
    EXPECT_EQ(canvas.count_tagged("snake"), 0u);
    EXPECT_EQ(canvas.count_tagged("snakes"), 1u);
    canvas.delete_tag("a tag longer than sixteen letters");
    // What remains is the "snakes" item and the tag ending in z.
    ASSERT_EQ(canvas.items().size(), 2u);
    EXPECT_EQ(canvas.items().back().tag, "a tag longer than sixteen letterz");
    canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "", "snakes");
    EXPECT_EQ(canvas.count_tagged("snakes"), 2u);
}

// A colour that cannot be read is refused before anything is made of it.
TEST(Canvas, ABadColourLeavesNoItem) {
    SKIP_WITHOUT_EXCEPTIONS();
    toolkit::Canvas canvas(600, 400, "#000000");
    // One digit short; the throw must come before an item is added, as the list is checked to be
    // empty below.
    EXPECT_THROW(canvas.create_rectangle(0, 0, 20, 20, "#4caf5", "", "snake"),
                 std::invalid_argument);
    EXPECT_THROW(canvas.create_text(0, 0, "Score", {"Arial", 14}, "whit"), std::invalid_argument);
    EXPECT_TRUE(canvas.items().empty());
    canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "#4caf50", "snake");
    // The fill is good and already known, and only the outline is bad: the item must still not be
    // half made.
    EXPECT_THROW(canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "#4caf5", "snake"),
                 std::invalid_argument);
    canvas.create_rectangle(0, 0, 20, 20, "#4caf50", "", "snake");
    // Just the two good rectangles, made before and after the refusal.
    ASSERT_EQ(canvas.items().size(), 2u);
    EXPECT_FALSE(canvas.items().back().outline.present);
    canvas.delete_all();
    canvas.delete_tag("never given");
    canvas.forget_changes();
    // The tag has been used, but no item bears it after delete_all, so deleting it changes
    // nothing.
    canvas.delete_tag("snake");
    EXPECT_FALSE(canvas.changed());
}

// The topmost item under a point, each box grown about its middle to at least the reach.
TEST(Canvas, ItemAtFindsTheTopmostItemGrownToTheReach) {
    toolkit::Canvas canvas(600, 400, "#000000");
    const toolkit::ItemId below = canvas.create_rectangle(100, 100, 200, 200, "#ff0000", "");
    const toolkit::ItemId above = canvas.create_rectangle(150, 150, 160, 160, "#00ff00", "");
    // Both boxes hold this point, and the one created later wins.
    EXPECT_EQ(canvas.item_at(155, 155), above);
    EXPECT_EQ(canvas.item_at(120, 120), below);
    EXPECT_EQ(canvas.item_at(300, 300), 0);
    EXPECT_EQ(canvas.item_at(164, 155), below) << "the small one, not grown";
    // The small box is 10 a side about (155, 155), so a reach of 20 adds 5 on each side and takes
    // in 164.
    EXPECT_EQ(canvas.item_at(164, 155, 20), above) << "grown to 20 a side: 145 to 165";
    EXPECT_EQ(canvas.item_at(99, 150, 44), 0) << "a box already larger is not grown";
}

TEST(Canvas, ATextLiesWhereItsPainterSaysAndNowhereBefore) {
    toolkit::Canvas canvas(600, 400, "#000000");
    const toolkit::ItemId text = canvas.create_text(300, 200, "label", {"Arial", 12}, "white");
    // Until something measures it, a text has no box and cannot be found, even at its own point.
    EXPECT_EQ(canvas.item_at(300, 200), 0);
    toolkit::testing::measure_texts_with(canvas, [](const toolkit::Item& item) {
        return std::optional<toolkit::Box>({item.x1 - 20, item.y1 - 8, item.x1 + 20, item.y1 + 8});
    });
    EXPECT_EQ(canvas.item_at(300, 200), text);
    // The measured box ends at 208. With a reach of 44 below, its height of 16 grows to 44 about
    // 200, down to 222.
    EXPECT_EQ(canvas.item_at(300, 215), 0);
    EXPECT_EQ(canvas.item_at(300, 215, 44), text);
}
