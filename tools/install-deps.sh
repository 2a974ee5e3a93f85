#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. Safe to run again.
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev
  libpng-dev libjpeg-dev zlib1g-dev libstb-dev
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra fonts-ebgaramond
  libvorbis-dev libmpg123-dev libxmp-dev libasound2-dev
  librsvg2-dev libcairo2-dev libpixman-1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libebur128-dev libfftw3-dev
  xvfb xauth sox
  lintian desktop-file-utils appstream reuse qemu-user
  emscripten chromium nodejs
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
