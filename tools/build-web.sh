#!/usr/bin/env bash
# Builds the game as a static web page in build-web/: index.html, orrinsdor.js, orrinsdor.wasm and
# orrinsdor.data (the baked pictures, sounds, music and fonts), for any static web server.
# The assets are baked by a native build first (the baker is a native program): the one in
# NATIVE_BUILD_DIR, configured here without the tests if it does not exist yet.
#   tools/build-web.sh [NATIVE_BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
native=${1:-build}
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORRIN_TESTS=OFF
fi
cmake --build "$native" -j2 --target assets
# emscripten's JavaScript optimiser needs Debian's acorn, which a Node.js from elsewhere misses.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DORRIN_WEB_ASSETS="$(realpath "$native")/game"
cmake --build build-web -j2
for file in index.html orrinsdor.js orrinsdor.wasm orrinsdor.data; do
  printf '%-16s %8d bytes\n' "$file" "$(stat -c %s "build-web/$file")"
done
echo "build-web/ is ready: serve it (e.g. python3 -m http.server -d build-web) and open the page"
