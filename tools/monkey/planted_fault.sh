#!/usr/bin/env bash
# Shows that the soak finds a planted fault (a destroyed target read after a double click,
# built only into build/<preset>/tools/ragyard_planted) within its default time, and that
# the failure comes back from its seed: once from the kept replay, once generated afresh.
#   tools/monkey/planted_fault.sh            (after `make build PRESET=asan`)
set -uo pipefail
cd "$(dirname "$0")/../.."
game=build/${PRESET:-asan}/tools/ragyard_planted
out=build/soak-planted
scene=90
[ -x "$game" ] || { echo "planted fault: $game is not built (make build PRESET=asan)"; exit 1; }
rm -rf "$out"
soak() { python3 tools/monkey/monkey.py --game "$game" --scene "$scene" --out "$out" "$@"; }

found=$(soak --seconds "${SOAK_SECONDS:-60}" --first)
echo "$found"
seed=$(sed -n "s/^soak: FAIL scene $scene seed \([0-9]*\): sanitizer report.*/\1/p" <<<"$found" |
       head -1)
if [ -z "$seed" ]; then
  echo "planted fault: the soak did not find it"
  exit 1
fi
replay="$out/scene$scene-seed$seed.replay"
grep -q "heap-use-after-free" "$out/scene$scene-seed$seed.log" ||
  { echo "planted fault: seed $seed failed for another reason"; exit 1; }

again=$(soak --seed "$seed")
grep -q "FAIL scene $scene seed $seed: sanitizer report" <<<"$again" ||
  { echo "planted fault: the kept replay of seed $seed did not fail again"; exit 1; }

cp "$replay" "$out/first.replay"
rm "$replay"
fresh=$(soak --seed "$seed")
grep -q "FAIL scene $scene seed $seed: sanitizer report" <<<"$fresh" ||
  { echo "planted fault: seed $seed generated afresh did not fail again"; exit 1; }
cmp -s "$replay" "$out/first.replay" ||
  { echo "planted fault: seed $seed gave a different replay the second time"; exit 1; }
echo "planted fault: found with seed $seed and replayed from it"
