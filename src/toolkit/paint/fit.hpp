#pragma once

#include "toolkit/canvas.hpp"

namespace toolkit {

// Where the picture lands in an output of another size: scaled uniformly to the largest size
// that fits, centred on whole pixels. With a grid, the largest such size at which one step of
// the grid is a whole number of pixels, and never less than one pixel a step.
struct Fit {
    double scale = 1.0;
    int offset_x = 0;
    int offset_y = 0;
    bool operator==(const Fit&) const = default;

    // Outlines are whole pixels wide: the scale rounded, at least one.
    int line_width() const;
};

Fit fit_picture(int output_width, int output_height, int picture_width, int picture_height,
                int grid = 0);
Fit fit_picture(int output_width, int output_height, const Canvas& canvas);

}  // namespace toolkit
