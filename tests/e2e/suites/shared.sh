#!/usr/bin/env bash
# The checks every desktop answers to (checks.sh), on one desktop through its driver, with a
# private PulseAudio that records what the game plays.
# Usage: shared.sh DRIVER COILRUN PROBE TONES [what the driver needs...]
DRIVER=$1
TONES=$4
here=$(dirname "$0")
source "$here/../lib/harness.sh" "$2" "$3"
source "$here/../lib/look.sh"
source "$here/../lib/moves.sh"
source "$here/../lib/pulse.sh"
source "$here/../drivers/base.sh"
source "$here/../drivers/$DRIVER.sh" "${@:5}"
source "$here/../lib/checks.sh"
tear_down_with end_game
tear_down_with desktop_down
tear_down_with stop_sound_server

((NEEDS_X == 0)) || start_x
start_sound_server || exit 1
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
unset SDL_AUDIODRIVER
run_shared_checks
finish
