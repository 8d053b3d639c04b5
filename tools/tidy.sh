#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the engine, the game folders, content
# and the app (their own headers too); prints what it finds and fails on any finding. Tests,
# benchmarks and tools are left out: they are not held to the checks.
# Usage: tools/tidy.sh [build-dir] [jobs]   (a configured build: its compile_commands.json)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
jobs=${2:-2}
if [[ ! -f $build/compile_commands.json ]]; then
  echo "tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 2
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$SECONDS
run-clang-tidy -p "$build" -quiet -j "$jobs" -extra-arg=-Wno-unknown-warning-option \
  "$root/(engine|bodies|props|sandbox|level|progress|saves|share|content|app)/" >"$log" 2>&1
status=$?
# Plain text: clang-tidy colours its findings when it thinks a terminal reads them.
sed -i 's/\x1b\[[0-9;]*m//g' "$log"
# Only the findings and their source lines: not each file's command or its count of warnings
# in system headers.
grep -v -E '^(clang-tidy|/usr/bin/clang-tidy|Running clang-tidy|[0-9]+ (warning|error)s? generated|Suppressed [0-9]+ warnings|Use -header-filter|Error while processing)' \
  "$log" | sed "s|$root/||"
findings=$(grep -c -E ': (warning|error): ' "$log")
if [[ $status -ne 0 || $findings -ne 0 ]]; then
  echo "tidy: $findings finding(s) (clang-tidy exit $status)" >&2
  exit 1
fi
echo "tidy: no findings ($((SECONDS - start)) s)"
