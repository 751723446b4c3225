#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Purrloft needs.
# Idempotent: asks dpkg first and touches apt only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config ccache git
  # engine libraries
  libsqlite3-dev libicu-dev nlohmann-json3-dev libglm-dev libsdl2-dev libimgui-dev libstb-dev libgl-dev
  libbullet-dev librecast-dev libenet-dev libhiredis-dev
  # fonts the UI draws with
  fonts-dejavu-core fonts-ipafont-gothic
  # emoji in pet names: the colour font, read through FreeType
  fonts-noto-color-emoji libfreetype-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 libmsgpack-dev
  # the room nodes' shared lobby
  redis-server
  # headless window for screenshots; mesa's software GL and EGL draw the shots without any display
  xvfb xauth libgl1-mesa-dri libegl-mesa0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
