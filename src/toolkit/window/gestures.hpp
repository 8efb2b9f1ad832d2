#pragma once

#include <optional>
#include <vector>

#include "toolkit/window.hpp"
#include "toolkit/window/platform.hpp"

namespace toolkit {

// Turns the presses and moves of fingers, pens and held mouse buttons into strokes and taps,
// each pointer on its own. Lengths are in the desktop's units, as the pointer's places are.
class Gestures {
  public:
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    struct Outcome {
        std::optional<Toward> stroke;
        std::optional<Point> tap;
    };

    // `leg`: how far a pointer goes from where it went down, or from its last stroke, for a
    // stroke; one that lifts nearer than that, never having stroked, taps.
    Outcome take(const DesktopEvent& event, double leg);

  private:
    struct Track {
        int pointer = 0;
        Point down;
        // Where the leg in hand began.
        Point from;
        std::optional<Toward> last;
    };

    Track* track_of(int pointer);
    void forget(int pointer);
    static std::optional<Toward> stroke_along(Track& track, Point at, double leg);

    std::vector<Track> tracks_;
};

}  // namespace toolkit
