# KDE's kwin, nested: fractional scales, at which the game draws at the true pixel size; Alt+F4
# closes the window, as on Plasma.
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
require_tools kwin_wayland dbus-run-session

DESKTOP_NAME=kwin
SCALES="1.5 1"
desktop_up() { start_kwin "$1" 1000 700; }
desktop_down() { stop_compositor; }
game_up() { wayland_game_up coilrun-kwin; }
ask_to_close() { keys alt+F4; }
