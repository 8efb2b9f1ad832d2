# What a suite that runs on any one desktop through its driver begins with: the harness, the
# readings and moves, the sound server, the driver given what it needs, the shared checks, and
# their teardown. Sourced with the suite's own arguments:
#   DRIVER COILRUN PROBE ARGUMENT [what the driver needs...]
lib=$(dirname "${BASH_SOURCE[0]}")
source "$lib/harness.sh" "$2" "$3"
source "$lib/look.sh"
source "$lib/moves.sh"
source "$lib/pulse.sh"
source "$lib/../drivers/base.sh"
source "$lib/../drivers/$1.sh" "${@:5}"
source "$lib/checks.sh"
tear_down_with end_game
tear_down_with desktop_down
tear_down_with stop_sound_server

# The private X server where the desktop needs one, and a private PulseAudio, which records
# what the game plays, for it to play to.
start_x_and_sound() {
  ((NEEDS_X == 0)) || start_x
  start_sound_server || exit 1
  export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
  unset SDL_AUDIODRIVER
}
