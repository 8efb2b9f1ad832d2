# The end-to-end suites' harness: the tools' limits and the state a suite keeps, then its
# parts, each a file: the end of what a suite started however it ends (teardown.sh), the
# report of each check and the summary (report.sh), waits with a limit (waits.sh), retries that
# name their race (retries.sh), checks of time against a baseline taken in the same run
# (baselines.sh); the private session the benchmarks share (tests/session/). What the game shows is read by look.sh; how a desktop is reached is a
# driver's (drivers/).
# Usage: source harness.sh COILRUN PROBE
set -euo pipefail

COILRUN=$1
PROBE=$2
# Ends the suite, with what to install, when one of the tools it needs is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps.sh --test)"; exit 1; }
  done
}
require_tools awk pgrep timeout
WORK=$(mktemp -d)

# No wait of a suite's is without a limit. A tool that talks to a server the suite started (an
# X server, a sound server) would wait for it for ever were that server stopped or hung: each
# call has a limit, past which it fails the check it serves. Commands that wait by their own
# --sync have a shorter timeout of their own.
TOOL_LIMIT=30
xdotool() { timeout "$TOOL_LIMIT" xdotool "$@"; }
xwininfo() { timeout "$TOOL_LIMIT" xwininfo "$@"; }
xprop() { timeout "$TOOL_LIMIT" xprop "$@"; }
pactl() { timeout "$TOOL_LIMIT" pactl "$@"; }
probe() { timeout "$TOOL_LIMIT" "$PROBE" "$@"; }
XVFB_PID=
GAME_PID=
WID=
FAILURES=0
PASSES=0

HARNESS_DIR=$(dirname "${BASH_SOURCE[0]}")
source "$HARNESS_DIR/waits.sh"
source "$HARNESS_DIR/../../session/private_session.sh"
source "$HARNESS_DIR/teardown.sh"
source "$HARNESS_DIR/report.sh"
source "$HARNESS_DIR/retries.sh"
source "$HARNESS_DIR/baselines.sh"
