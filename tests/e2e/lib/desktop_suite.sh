# Shared by the suites of one desktop's own: the harness, the readings, the moves of a game,
# the drivers' contract and the X11 driver, on which most of them play.
# Usage: source lib.sh COILRUN PROBE
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/look.sh"
source "$(dirname "${BASH_SOURCE[0]}")/moves.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../drivers/base.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../drivers/x11.sh"
