#!/usr/bin/env bash
# The checks every desktop answers to (checks.sh), on one desktop through its driver, with a
# private PulseAudio that records what the game plays.
# Usage: shared.sh DRIVER COILRUN PROBE TONES [what the driver needs...]
DRIVER=$1
TONES=$4
here=$(dirname "$0")
source "$here/../lib/through_a_driver.sh" "$@"

start_x_and_sound
run_shared_checks
finish
