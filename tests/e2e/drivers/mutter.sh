# GNOME's mutter, nested: it leaves title bars to the window, so libdecor draws them; Alt+F4
# closes the window, as on GNOME.
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
require_tools mutter dbus-run-session

DESKTOP_NAME=mutter
SCALES="1"
desktop_up() { start_mutter; }
desktop_down() { stop_compositor; }
game_up() { wayland_game_up coilrun-mutter; }
picture_box_of() { behind_mutters_focus_ring "$1"; }
ask_to_close() { keys alt+F4; }
