#!/usr/bin/env bash
# Plays the start menu and the first map in a real window (on an Xvfb of its own) under the
# sanitizers with leak checks, through tools/lsan/run.sh: any report fails.
#   tools/lsan/windowed_check.sh [BUILD_DIR]        (default build/asan)
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-$root/build/asan}
game="$build/app/ragyard"
[ -x "$game" ] || { echo "windowed check: $game is not built (make asan-test builds it)"; exit 1; }
bash "$root/tools/install-deps.sh" xvfb libgl1-mesa-dri
out="$build/windowed-check"
rm -rf "$out"
mkdir -p "$out"
# Xvfb picks a free display and writes its number to the pipe.
Xvfb -displayfd 5 -screen 0 1280x720x24 -nolisten tcp 5>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || { echo "windowed check: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$out/display")"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy
status=0
for scene in 0 1; do
  log="$out/scene$scene.log"
  if timeout 300 bash "$root/tools/lsan/run.sh" "$game" --scene "$scene" --frames 60 \
      --data-dir "$out/data" >"$log" 2>&1 && ! grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log"; then
    echo "windowed check: scene $scene clean for 60 frames in a window"
  else
    status=1
    echo "windowed check: scene $scene FAILED; log in $log"
    grep -m 8 -E "ERROR|leak of|SUMMARY|runtime error" "$log" | sed 's/^/  /'
  fi
done
exit $status
