#!/usr/bin/env bash
# Checks that the program runs on the oldest processor the distribution supports and that the
# portable code stands on its own:
#   - the blitter tests and a short headless game under an emulated baseline x86-64 processor
#     (qemu's "qemu64": SSE2, no SSSE3, SSE4.1 or AVX2), so a wider instruction outside the
#     kernels picked at run time shows up as an illegal instruction;
#   - the blitter tests of a build with the portable kernels only (ORRIN_PORTABLE=ON).
#   tools/check-baseline.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== baseline processor (qemu64)"
qemu-x86_64 -cpu qemu64 "$build/bin/test_graphics" --gtest_brief=1
mkdir -p "$work/home"
HOME=$work/home XDG_DATA_HOME= XDG_CACHE_HOME= XDG_CONFIG_HOME= \
  qemu-x86_64 -cpu qemu64 "$build/game/orrinsdor" --headless --seed 3 --ticks 1500 \
  --screenshot "1400:$work/baseline.png"
test -s "$work/baseline.png"
echo "a headless game ran 1500 updates on a baseline processor"

echo "== portable kernels only"
cmake -S . -B "$work/portable" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORRIN_PORTABLE=ON -DORRIN_SDL=OFF >/dev/null
cmake --build "$work/portable" -j2 --target test_graphics >/dev/null
"$work/portable/bin/test_graphics" --gtest_brief=1
