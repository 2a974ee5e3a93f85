#!/usr/bin/env bash
# Makes the screenshots the AppStream metadata shows (packaging/screenshots/*.png) with the game
# itself: the first recorded demo replayed headless, the screen written at chosen updates. The
# replay is exact, so the same build gives the same pictures. Run it again after a change to what
# these screens show:
#   tools/make-screenshots.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
demos=$here/../tests/e2e/data/demos
out=$here/../packaging/screenshots
exe=$build/game/orrinsdor

# Update of the demo "tour_a" (seed 1) at which each picture is taken.
declare -A shots=(
  [selection]=22735 # the game types, after a game over
  [puzzle]=4500     # a Puzzle board at level 2
  [action]=26600    # an Action pair on its trail, a combo running
  [stampede]=32000  # the Stampede round of level 4
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/config" "$out"
for folder in images sounds music data; do
  mkdir -p "$work/root/$folder"
  find "$build/game/$folder" -maxdepth 1 -type f ! -name 'cached_*' ! -name 'savegame*' -exec cp {} "$work/root/$folder/" \;
done
cp "$demos/low_hiscores.dat" "$work/root/hiscores.dat"

args=()
last=0
for name in "${!shots[@]}"; do
  args+=(--screenshot "${shots[$name]}:$out/$name.png")
  ((last = shots[$name] > last ? shots[$name] : last))
done
XDG_CONFIG_HOME=$work/config "$exe" --headless --seed 1 --ticks $((last + 1)) --root "$work/root" \
  --demo-play "$demos/tour_a/demo.txt" "${args[@]}" 2>/dev/null
ls -l "$out"
