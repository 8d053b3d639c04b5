#!/usr/bin/env bash
# Runs every fuzz target (BUILD_DIR/fuzz_targets.txt, written by tools/fuzz/CMakeLists.txt)
# for SECONDS each on its corpus in tests/fuzz/corpus/NAME, with tools/fuzz/NAME.dict when
# there is one.
#   tools/fuzz/run.sh BUILD_DIR SECONDS
# New inputs go to BUILD_DIR/corpus (the repo's corpus is only read); a crash leaves its
# input in BUILD_DIR/artifacts and fails the run.
set -uo pipefail
build=${1:?build dir}
seconds=${2:-30}
root="$(cd "$(dirname "$0")/../.." && pwd)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
[ -f "$build/fuzz_targets.txt" ] || { echo "fuzz: no $build/fuzz_targets.txt (build first)"; exit 1; }
mapfile -t targets <"$build/fuzz_targets.txt"
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  bin="$build/fuzz_$target"
  work="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  log="$build/fuzz_$target.log"
  mkdir -p "$work" "$artifacts"
  dict=()
  [ -f "$root/tools/fuzz/$target.dict" ] && dict=(-dict="$root/tools/fuzz/$target.dict")
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$artifacts/" \
    "$work" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    echo "fuzz: $target clean for ${seconds} s (${runs:-0} runs)"
  else
    status=1
    echo "fuzz: $target FAILED (exit $rc); input kept in $artifacts, log in $log"
    grep -m 5 -E 'ERROR|runtime error|SUMMARY|deadly signal' "$log" | sed 's/^/  /'
  fi
done
exit $status
