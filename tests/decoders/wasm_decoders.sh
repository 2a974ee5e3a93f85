#!/usr/bin/env bash
# Builds decoder_dump with emcc (the web build's stb decoders, in wasm), then has
# compare_decoders.js run it under Node over every baked picture and sound and compare the result
# with the desktop decoders' (BUILD/bin/decoder_dump). Exits 77 (skipped) without emcc or Node.
#   wasm_decoders.sh BUILD SOURCE
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
for tool in emcc node; do
  if ! command -v $tool >/dev/null; then
    echo "wasm decoders: $tool is not installed; skipped" >&2
    exit 77
  fi
done
out=$build/wasm-decoders
mkdir -p "$out/obj"
sources=(
  tests/decoders/decoder_dump.cpp
  src/graphics/ImageLoader.cpp src/graphics/stb/StbImage.cpp src/graphics/stb/PngCodecStb.cpp
  src/graphics/stb/JpegReaderStb.cpp src/graphics/stb/ChosenCodecs.cpp
  src/audio/SongDecoder.cpp src/audio/stb/StbVorbis.cpp src/audio/stb/StbOggDecoder.cpp
  src/audio/stb/ChosenOggDecoder.cpp
)
# Only what the dump reaches is linked: the loaders' file and MP3 paths are dropped unused. All is
# built again when any source is newer than the last build.
if [ ! -f "$out/decoder_dump.js" ] || [ -n "$(find "$source/src" "$source/tests/decoders" -newer "$out/decoder_dump.js" -print -quit)" ]; then
  rm -f "$out"/obj/*.o
fi
objects=()
for s in "${sources[@]}"; do
  o=$out/obj/$(basename "${s%.cpp}").o
  [ -f "$o" ] || emcc -std=c++20 -O2 -Wall -Wextra -I"$source/src" -isystem /usr/include/stb -c "$source/$s" -o "$o"
  objects+=("$o")
done
# Linked at -O1: -O2 would run emscripten's JavaScript optimizer, which needs Node modules Debian's
# emscripten does not ship.
emcc -O1 "${objects[@]}" -o "$out/decoder_dump.js" -sMODULARIZE=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 \
  -sENVIRONMENT=node -sEXPORTED_RUNTIME_METHODS=callMain
files=()
for f in "$build"/game/images/*.png "$build"/game/images/*.jpg "$build"/game/sounds/*.ogg "$build"/game/music/*.ogg; do
  [ -f "$f" ] && files+=("$f")
done
rm -rf "$out/desktop" "$out/web"
"$build/bin/decoder_dump" "$out/desktop" "${files[@]}"
node --no-experimental-fetch "$source/tests/decoders/compare_decoders.js" "$out/decoder_dump.js" "$out/desktop" "$out/web" "${files[@]}"
