#!/usr/bin/env bash
# Installs the Debian packages Coilrun needs that are not installed yet.
#   scripts/install-deps.sh          what building and playing need
#   scripts/install-deps.sh --test   also what the tests, benchmarks and checks need
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(
  build-essential cmake pkg-config git dpkg-dev file librsvg2-bin
  libsdl2-dev libcairo2-dev libpango1.0-dev libx11-dev
  libwayland-dev libwayland-bin wayland-protocols libdecor-0-dev libdecor-0-plugin-1-cairo
  libxkbcommon-dev
  fonts-liberation2 fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils x11-xkb-utils weston xwayland mutter kwin-wayland sway dbus-daemon
  libkf5screen-bin qtwayland5
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
  clang libclang-rt-14-dev clang-format llvm
  desktop-file-utils appstream lintian mandoc
  g++-mingw-w64-x86-64-posix wine wine64 icoutils wixl zip unzip
  emscripten chromium chromium-driver curl
  firefox-esr webkit2gtk-driver gstreamer1.0-plugins-good
)

wanted=("${build_packages[@]}")
if [[ "${1:-}" == "--test" ]]; then
  wanted+=("${test_packages[@]}")
  # Whatever node the machine has comes with npm, or Debian's npm for Debian's node.
  command -v npm >/dev/null || wanted+=(npm)
fi

# Firefox is driven through puppeteer-core, from the npm registry at the version its lock
# names, into the checks' own folder.
install_firefox_driver() {
  local folder=tests/e2e/drivers/firefox_server
  if [[ -f "$folder/node_modules/.package-lock.json" ]] &&
    cmp -s <(sed -n '/"node_modules\//,$p' "$folder/package-lock.json") \
      <(sed -n '/"node_modules\//,$p' "$folder/node_modules/.package-lock.json"); then
    return 0
  fi
  echo "Installing Firefox's driver: puppeteer-core (npm)"
  npm ci --prefix "$folder" --no-audit --no-fund --loglevel=error
}

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  [[ "${1:-}" == "--test" ]] && install_firefox_driver
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [[ "$(id -u)" != 0 ]]; then
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
[[ "${1:-}" == "--test" ]] && install_firefox_driver
exit 0
