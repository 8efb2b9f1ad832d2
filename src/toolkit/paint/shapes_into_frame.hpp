#pragma once

// The shapes of a paint worked out by the toolkit itself, straight into the frame's words: for
// a rasterizer whose library draws texts alone, or none at all.
#include "toolkit/frames/pixels.hpp"
#include "toolkit/paint/coverage_oval.hpp"
#include "toolkit/paint/rasterizer.hpp"

namespace toolkit {

class ShapesIntoFrame : public Rasterizer {
  public:
    void target(const Pixels& pixels) override { target_ = pixels; }
    void begin(const Region* only) override {
        limit_paint(only_, only, target_.bounds());
        clip_ = target_.bounds();
    }
    void finish() override {}
    void fill(const Colour& colour) override { fill_rect(target_.bounds(), colour); }
    void clip(double x, double y, double width, double height) override {
        clip_ = intersection(clip_, covering(x, y, x + width, y + height));
    }
    void fill_rect(const PixelRect& area, const Colour& colour) override {
        fill_within(target_, area, word_of(colour), only_, clip_);
    }
    void oval(const PixelRect& box, const Colour& fill, const Colour& outline, int line) override {
        paint_coverage_oval(target_, box, fill, outline, line, only_, clip_);
    }

  protected:
    const Pixels& target_pixels() const { return target_; }
    const Region& only() const { return only_; }
    const PixelRect& clip_area() const { return clip_; }

  private:
    Pixels target_;
    Region only_;
    PixelRect clip_;
};

}  // namespace toolkit
