#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "game/coilrun.hpp"
#include "toolkit/frames/pixels.hpp"
#include "toolkit/paint/paint.hpp"
#include "toolkit/testing.hpp"
#include "toolkit/window.hpp"

struct Rgb {
    int red;
    int green;
    int blue;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    return out << "rgb(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

constexpr Rgb kBackground{0x1a, 0x1a, 0x1a};
constexpr Rgb kSegmentFill{0x4c, 0xaf, 0x50};
constexpr Rgb kFoodFill{0xff, 0x52, 0x52};
constexpr Rgb kWhite{0xff, 0xff, 0xff};
// Around the board, in a window larger than it.
constexpr Rgb kSurround{0, 0, 0};

// A canvas painted into memory, read back pixel by pixel.
class Picture {
  public:
    explicit Picture(const toolkit::Canvas& canvas, int width = 600, int height = 400,
                     bool over_white = false) {
        if (!buffer_.remake(width, height)) {
            throw std::bad_alloc();
        }
        toolkit::Painter painter;
        // Over what a screen showed before, so that a pixel left unpainted shows.
        if (over_white) {
            painter.paint(toolkit::Canvas(width, height, "#ffffff"), buffer_.pixels());
        }
        painter.paint(canvas, buffer_.pixels());
    }

    Rgb at(int x, int y) const {
        const std::uint32_t pixel = buffer_.rgb_at(x, y);
        return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                static_cast<int>(pixel & 0xff)};
    }

    int count(Rgb colour, int x1, int y1, int x2, int y2) const {
        int found = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                found += at(x, y) == colour ? 1 : 0;
            }
        }
        return found;
    }

    Rgb cell_centre(Cell cell) const { return at(cell.x + 10, cell.y + 10); }

  private:
    toolkit::PixelBuffer buffer_;
};

// A game on a real, invisible window, with ticks fired by hand.
class GameTest : public ::testing::Test {
  protected:
    toolkit::Window window{toolkit::Desktop::in_memory};
    Coilrun game{window, 1234u};

    void place(std::vector<Cell> body, Direction heading) {
        game.snake = std::move(body);
        game.direction = heading;
    }

    void tick() { ASSERT_TRUE(toolkit::testing::fire_next_timer(window)); }

    void press(const std::string& keysym) { toolkit::testing::press_key(window, {keysym}); }

    std::string text_of(toolkit::ItemId id) const {
        const toolkit::Item* item = game.canvas.find(id);
        return item ? item->text : "<no item " + std::to_string(id) + ">";
    }

    // A food cell away from the row the snake starts in, so ticks do not eat by chance.
    static constexpr Cell kFarFood{300, 300};
};
