#include "toolkit/window/gestures.hpp"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

double distance(Gestures::Point a, Gestures::Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Along the axis moved along most; screens count y downwards.
Toward toward_of(Gestures::Point from, Gestures::Point to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    if (std::abs(dx) >= std::abs(dy)) {
        return dx < 0 ? Toward::left : Toward::right;
    }
    return dy < 0 ? Toward::up : Toward::down;
}

}  // namespace

Gestures::Outcome Gestures::take(const DesktopEvent& event, double leg) {
    const Point at{event.x, event.y};
    Track* track = track_of(event.pointer);
    switch (event.phase) {
        case PointerPhase::down:
            forget(event.pointer);
            tracks_.push_back({event.pointer, at, at, std::nullopt});
            return {};
        case PointerPhase::move:
            if (track == nullptr) {
                return {};
            }
            return {stroke_along(*track, at, leg), std::nullopt};
        case PointerPhase::up: {
            if (track == nullptr) {
                return {};
            }
            // A lift that ends a leg still strokes; one that never went far taps.
            Outcome outcome{stroke_along(*track, at, leg), std::nullopt};
            if (!track->last && distance(track->down, at) < leg) {
                outcome.tap = at;
            }
            forget(event.pointer);
            return outcome;
        }
        case PointerPhase::cancel:
            forget(event.pointer);
            return {};
    }
    return {};
}

// A leg ends once the pointer is that far from where it began; only a new direction strokes,
// and the next leg begins there either way.
std::optional<Toward> Gestures::stroke_along(Track& track, Point at, double leg) {
    if (distance(track.from, at) < leg) {
        return std::nullopt;
    }
    const Toward toward = toward_of(track.from, at);
    track.from = at;
    if (track.last == toward) {
        return std::nullopt;
    }
    track.last = toward;
    return toward;
}

Gestures::Track* Gestures::track_of(int pointer) {
    const auto found = std::find_if(tracks_.begin(), tracks_.end(), [pointer](const Track& track) {
        return track.pointer == pointer;
    });
    return found != tracks_.end() ? &*found : nullptr;
}

void Gestures::forget(int pointer) {
    std::erase_if(tracks_, [pointer](const Track& track) { return track.pointer == pointer; });
}

}  // namespace toolkit
