#pragma once

#include "toolkit/window.hpp"

namespace toolkit::wayland {

// Fractional scales come in 120ths.
constexpr int kScaleDenominator = 120;

// How a surface's logical size becomes its buffer's pixels: a whole buffer scale, the densest
// output's, or a fractional scale in 120ths, drawn at that many pixels and shown at the
// logical size through the viewport.
class SurfaceScale {
  public:
    static SurfaceScale whole(int factor) { return {factor * kScaleDenominator, false}; }
    static SurfaceScale fractional(int per_120) { return {per_120, true}; }

    bool through_viewport() const { return viewport_; }
    // What each frame sets as the surface's buffer scale.
    int buffer_scale() const { return viewport_ ? 1 : per_120_ / kScaleDenominator; }

    // Rounded half away from zero, as the fractional-scale protocol asks.
    Size pixels(Size logical) const { return {scaled(logical.width), scaled(logical.height)}; }

    // The logical size of an output with this mode in pixels, seen at this scale: a
    // compositor with fractional scales reports whole ones for its outputs.
    Size logical_of_output(Size mode, int output_scale) const {
        if (viewport_) {
            return {mode.width * kScaleDenominator / per_120_,
                    mode.height * kScaleDenominator / per_120_};
        }
        return {mode.width / output_scale, mode.height / output_scale};
    }

    bool operator==(const SurfaceScale&) const = default;

  private:
    SurfaceScale(int per_120, bool viewport)
        : per_120_(per_120 > 0 ? per_120 : 1), viewport_(viewport) {}

    int scaled(int logical) const {
        return static_cast<int>(
            (static_cast<long long>(logical) * per_120_ + kScaleDenominator / 2) /
            kScaleDenominator);
    }

    int per_120_;
    bool viewport_;
};

}  // namespace toolkit::wayland
