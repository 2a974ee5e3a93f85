#!/bin/bash
# Plays the real program with music for a while on SDL's dummy video and audio drivers, on the real
# clock: the menu song on the title, then a game of Action left alone (the main song, then the
# game-over song). Once a minute it prints the resident and private dirty memory and the CPU time
# of the music decoder thread; at the end, the renders that found a song's ring short.
#   tools/music-soak.sh <build dir> [minutes, default 30]
set -euo pipefail
build=$(cd "$1" && pwd)
minutes=${2:-30}
work=$(mktemp -d /tmp/orrin-music-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
for folder in images sounds music data; do
    mkdir -p "$work/root/$folder"
    find "$build/game/$folder" -maxdepth 1 -type f ! -name 'savegame*' -exec cp {} "$work/root/$folder/" \;
done
mkdir -p "$work/config/Tallow/VidiraRev"
echo "ShowTutorial=0" > "$work/config/Tallow/VidiraRev/settings.ini"
printf '20 move 320 459\n21 down 320 459 1\n22 up 320 459 1\n60 move 198 188\n61 down 198 188 1\n62 up 198 188 1\n75 move 320 195\n76 down 320 195 1\n77 up 320 195 1\n' > "$work/demo.txt"

ticks=$((minutes * 6000 + 300))
XDG_CONFIG_HOME="$work/config" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$build/game/orrinsdor" --seed 3 --ticks "$ticks" --root "$work/root" --demo-play "$work/demo.txt" --stats \
    2> "$work/stderr.txt" &
pid=$!
hz=$(getconf CLK_TCK)

decoder_ticks() {
    for task in /proc/"$pid"/task/*; do
        if [ "$(cat "$task/comm" 2>/dev/null)" = orrin-music ]; then
            awk '{ sub(/.*\) /, ""); print $12 + $13 }' "$task/stat"
            return
        fi
    done
    echo 0
}

echo "minute  rss_MiB  private_dirty_MiB  decoder_cpu_s  threads"
for ((m = 0; m <= minutes; m++)); do
    [ "$m" -gt 0 ] && sleep 60
    kill -0 "$pid" 2> /dev/null || break
    rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' /proc/"$pid"/status)
    dirty=$(awk '/^Private_Dirty:/ { printf "%.1f", $2 / 1024 }' /proc/"$pid"/smaps_rollup)
    cpu=$(awk -v t="$(decoder_ticks)" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')
    printf "%6d  %7s  %17s  %13s  %7s\n" "$m" "$rss" "$dirty" "$cpu" "$(ls /proc/"$pid"/task | wc -l)"
done
wait "$pid" || true
grep -E "Seconds|Underruns|audio:" "$work/stderr.txt" || true
