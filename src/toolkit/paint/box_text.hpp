#pragma once

#include <vector>

#include "toolkit/canvas.hpp"

namespace toolkit {

// A text laid out as one hollow box per character, as where a font lacks a glyph: what is
// drawn when there is no font at all. Lines are left-aligned, the block centred on its point.
class BoxText {
  public:
    explicit BoxText(const Item& item);

    Box bounds() const;
    // How thick each box's line is, in the picture's units.
    double thickness() const;
    // One box per character, in the picture's coordinates.
    std::vector<Box> boxes() const;

  private:
    double advance() const { return 0.6 * em_; }
    double line_height() const { return 1.2 * em_; }

    double x_;
    double y_;
    double em_ = 0;
    std::vector<int> lines_;
    int widest_ = 0;
};

}  // namespace toolkit
