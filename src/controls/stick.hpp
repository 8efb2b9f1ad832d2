#pragma once

#include <optional>

#include "game/coilrun.hpp"

// Which way a stick at (x, y), each from -1 to 1 with down positive, points, given the way it
// was last taken to point (`held`), if any. Past a round dead zone it points toward its larger
// axis; a resting or drifting stick points nowhere, and one held near a diagonal keeps the way
// it had until well past the diagonal, so that it does not flicker between two turns.
std::optional<Direction> stick_direction(double x, double y, std::optional<Direction> held);
