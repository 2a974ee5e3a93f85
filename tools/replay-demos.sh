#!/usr/bin/env bash
# Replays every recorded demo of the end-to-end tests with a hash of the screen after every update,
# and keeps the files each run wrote. Run it before and after a change that must not alter what a
# player sees, then compare the two folders:  diff -r BEFORE AFTER
#   tools/replay-demos.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
demos=$(dirname "$(realpath "$0")")/../tests/e2e/data/demos
exe=$build/game/orrinsdor
mkdir -p "$out"
declare -A seed=([tour_a]=1 [tour_b]=9 [tour_c]=2)
for name in "${!seed[@]}"; do
  work=$(mktemp -d)
  mkdir -p "$work/root" "$work/config"
  for folder in images sounds music data; do
    mkdir -p "$work/root/$folder"
    find "$build/game/$folder" -maxdepth 1 -type f ! -name 'cached_*' ! -name 'savegame*' -exec cp {} "$work/root/$folder/" \;
  done
  cp "$demos/low_hiscores.dat" "$work/root/hiscores.dat"
  mkdir -p "$out/$name"
  XDG_CONFIG_HOME=$work/config SDL_VIDEODRIVER=dummy "$exe" --headless --seed "${seed[$name]}" --ticks 60000 \
    --root "$work/root" --demo-play "$demos/$name/demo.txt" --frame-log "$out/$name/frames.txt" 2>/dev/null &
  pids+=("$!:$name:$work")
done
status=0
for entry in "${pids[@]}"; do
  IFS=: read -r pid name work <<<"$entry"
  wait "$pid" || { echo "$name: the replay failed"; status=1; }
  cp "$work/root/hiscores.dat" "$out/$name/"
  cp "$work/root/data"/savegame*.dat "$out/$name/" 2>/dev/null || true
  rm -rf "$work"
done
exit $status
