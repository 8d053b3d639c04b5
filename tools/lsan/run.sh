#!/usr/bin/env bash
# Runs a sanitizer build of the game (or any program) with the system-library leak
# suppressions, also when it opens a window:
#   tools/lsan/run.sh build/asan/app/ragyard --frames 30
# Mesa unloads its driver when the window closes, before LeakSanitizer looks; the driver's
# own allocations, held by its globals, then read as leaks from an unknown module. Loading
# the driver up front keeps it (and its globals) until the leak check.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
export LSAN_OPTIONS="suppressions=$root/tools/lsan/system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ -n "${DISPLAY:-}" ]; then
  # Debian's Mesa is one driver under many names (hard links); swrast is always there.
  for driver in /usr/lib/*/dri/swrast_dri.so; do
    if [ -f "$driver" ]; then
      export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"
      # The sanitizer runtime need not come first in the library list for this.
      export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
      break
    fi
  done
fi
exec "$@"
