#!/usr/bin/env bash
# Compiles every source of the program, its tests, benchmarks and tools for arm64 without linking (-fsyntax-only), with
# the distribution's cross compiler (Debian package g++-aarch64-linux-gnu), to catch code that only
# builds on x86. Libraries' headers come from this machine's /usr/include; the few that a library
# generates per processor (the configuration of libjpeg, SDL, mpg123 and GLib) are taken from the x86-64
# ones, which say the same on another 64-bit Linux once SDL's x86 intrinsics are struck out. The x86 kernels (src/graphics/x86) are left out,
# as the build leaves them out on arm64.
#   tools/check-arm64.sh [FOLDER...]     (default: every folder with sources; JOBS=2 compilers at once)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src tests fuzz soak bench assets)
cxx=aarch64-linux-gnu-g++
command -v "$cxx" >/dev/null || { echo "check-arm64: $cxx is missing (apt-get install g++-aarch64-linux-gnu)" >&2; exit 2; }

shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
host=/usr/include/x86_64-linux-gnu
mkdir -p "$shim/SDL2"
for header in jconfig.h mpg123.h fmt123.h; do
  ln -s "$host/$header" "$shim/$header"
done
ln -s /usr/lib/x86_64-linux-gnu/glib-2.0/include/glibconfig.h "$shim/glibconfig.h"
grep -v HAVE_IMMINTRIN_H "$host/SDL2/_real_SDL_config.h" >"$shim/SDL2/_real_SDL_config.h"

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -D_REENTRANT
  -Isrc -Itests -Ibench -idirafter "$shim"
  -I/usr/include/SDL2 -I/usr/include/freetype2 -I/usr/include/libpng16 -I/usr/include/cairo -I/usr/include/pixman-1
  -I/usr/include/librsvg-2.0 -I/usr/include/glib-2.0 -I/usr/include/gdk-pixbuf-2.0
  -DORRIN_VERSION='"0"' -DORRIN_TEST_DATA='"."' -DORRIN_RUNTIME_DIR='"."' -DORRIN_EXE='"."'
  -DORRIN_SOURCE_DIR='"."' -DORRIN_BUILD_DIR='"."' -DORRIN_CMAKE='"cmake"')
sources=$(find "${folders[@]}" -name '*.cpp' ! -path 'src/graphics/x86/*' | sort)
count=$(echo "$sources" | wc -l)
if echo "$sources" | xargs -P "$jobs" -n 4 "$cxx" "${flags[@]}"; then
  echo "check-arm64: $count files compile for arm64"
else
  echo "check-arm64: some files do not compile for arm64" >&2
  exit 1
fi
