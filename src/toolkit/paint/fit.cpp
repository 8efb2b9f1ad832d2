/*
 * Takes the smaller of the two axis ratios as the scale, lowers it to a whole number of pixels a
 * grid step where there is a grid, and halves the space left over into offsets.
 */
#include "toolkit/paint/fit.hpp"

#include <algorithm>
#include <cmath>

namespace toolkit {

int Fit::line_width() const {
    return std::max(1, static_cast<int>(std::lround(scale)));
}

Fit fit_picture(int output_width, int output_height, int picture_width, int picture_height,
                int grid) {
    if (output_width <= 0 || output_height <= 0 || picture_width <= 0 || picture_height <= 0) {
        return {1.0, 0, 0};
    }
    double scale = std::min(static_cast<double>(output_width) / picture_width,
                            static_cast<double>(output_height) / picture_height);
    if (grid > 0) {
        // The 1e-9 keeps a product a hair under a whole number from losing a pixel. Scale 1.37
        // with grid 20 gives 27.4, so 27 pixels and scale 1.35.
        const double pixels_a_step = std::max(1.0, std::floor(scale * grid + 1e-9));
        scale = pixels_a_step / grid;
    }
    const auto margin = [scale](int output, int picture) {
        return static_cast<int>(std::floor((output - picture * scale) / 2.0));
    };
    return {scale, margin(output_width, picture_width), margin(output_height, picture_height)};
}

Fit fit_picture(int output_width, int output_height, const Canvas& canvas) {
    return fit_picture(output_width, output_height, canvas.width(), canvas.height(), canvas.grid());
}

}  // namespace toolkit
