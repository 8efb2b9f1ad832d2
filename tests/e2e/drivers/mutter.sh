# GNOME's mutter, nested: it leaves title bars to the window, so libdecor draws them; Alt+F4
# closes the window, as on GNOME.
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
for tool in mutter dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/install-deps.sh --test)"; exit 1; }
done

DESKTOP_NAME=mutter
SCALES="1"
desktop_up() {
  start_compositor mutter 'mutter"' mutter --nested --wayland --no-x11 \
    --wayland-display=coilrun-mutter
}
desktop_down() { stop_compositor; }
game_up() { wayland_game_up coilrun-mutter; }
# Its focus ring may cover the outermost pixel on every side; the cells are then found in the
# whole 600 x 400 picture around what it leaves, as a smaller box would hold smaller cells.
find_picture() {
  local found x y w h
  found=$(PROBE_AREA= "$PROBE" "$(picture_source)" picture 2>/dev/null) || return 1
  read -r x y w h <<<"$found"
  if ((w >= 596 && w < 600 && h >= 396 && h < 400)); then
    found="$((x - (600 - w) / 2)) $((y - (400 - h) / 2)) 600 400"
  fi
  export PROBE_AREA=$found
  area
}
ask_to_close() { keys alt+F4; }
