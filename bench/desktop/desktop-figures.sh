#!/usr/bin/env bash
# The real program's figures on a real (virtual) X display: when the window is mapped, when its
# first frame shows (a cold start: no decode caches), and CPU share, RSS and private dirty memory
# on the title and on an untouched board at 1x and 2x. Every game folder given runs each case in
# its own Xvfb, one after the other in the same run, so two builds compare as a ratio.
#   bench/desktop/desktop-figures.sh PROBE GAME_DIR [GAME_DIR...]
# PROBE is the desktop_probe program of a benchmark build; GAME_DIR a folder holding orrinsdor and
# its images, sounds, music and data (build/game). Extra environment (ORRIN_PRESENT=...) passes on.
set -euo pipefail
probe=$(realpath "$1")
shift
settle=${SETTLE:-12}
seconds=${SECONDS_MEASURED:-10}
# Play, then Action, then Easy; late enough that a busy machine has finished loading.
to_play='300 move 320 459
301 down 320 459 1
302 up 320 459 1
400 move 198 188
401 down 198 188 1
402 up 198 188 1
450 move 320 195
451 down 320 195 1
452 up 320 195 1'

run_case() { # game_dir case scale demo
  local game=$1 name=$2 scale=$3 demo=$4 work
  work=$(mktemp -d)
  for folder in images sounds music data; do
    mkdir -p "$work/root/$folder"
    find "$game/$folder" -maxdepth 1 -type f ! -name 'cached_*' ! -name 'savegame*' -exec cp {} "$work/root/$folder/" \;
  done
  mkdir -p "$work/config/Tallow/VidiraRev"
  printf 'ShowTutorial=0\n' >"$work/config/Tallow/VidiraRev/settings.ini"
  local args=(--root "$work/root" --seed 3 --windowed --scale "$scale")
  if [ -n "$demo" ]; then
    printf '%s\n' "$demo" >"$work/demo.txt"
    args+=(--demo-play "$work/demo.txt")
  fi
  local line
  line=$(XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1600x1200x24" \
    "$probe" --settle "$settle" --seconds "$seconds" -- "$game/orrinsdor" "${args[@]}" 2>/dev/null | tail -1)
  rm -rf "$work"
  printf '%-40s %-8s %s\n' "$game" "$name" "$line"
}

for case in "title 1" "play 1" "play 2"; do
  read -r name scale <<<"$case"
  demo=""
  [ "$name" = play ] && demo=$to_play
  for game in "$@"; do run_case "$(realpath "$game")" "$name-${scale}x" "$scale" "$demo"; done
done
