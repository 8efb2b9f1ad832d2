#pragma once

// What the end-to-end checks read from a picture of the game, wherever it was taken: an X
// window, a compositor's output, a browser's screenshot saved as a PNG. The board's size and
// colours are the game's own.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/paint/fit.hpp"

namespace e2e {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

class Picture {
  public:
    Picture() = default;
    Picture(int width, int height, bool exact);

    int width() const { return width_; }
    int height() const { return height_; }
    // Screens of fewer than 24 bits cannot hold the game's colours exactly.
    bool exact() const { return exact_; }
    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb colour);
    // How the game fits its board into a picture of this size.
    toolkit::Fit fit() const;
    // A pixel by the board's coordinates.
    Rgb board_at(double x, double y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    bool exact_ = true;
    std::vector<Rgb> pixels_;
};

// Empty when the file cannot be read.
Picture read_png(const std::string& path);
// False when the file cannot be written.
bool write_png(const Picture& picture, const std::string& path);
// A binary PPM, as paint_text writes; empty when the file cannot be read.
Picture read_ppm(const std::string& path);
// Only the box, for a picture of the game inside a larger one; false when the box is not
// within it.
bool crop(Picture& picture, int x, int y, int width, int height);

// Runs one of the analyses on the picture, printing its answer; the exit status to give, or
// -1 when `command` with `arguments` is none of them.
int analyse(const Picture& picture, const std::string& command,
            const std::vector<std::string>& arguments);

}  // namespace e2e
