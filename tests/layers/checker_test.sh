#!/usr/bin/env bash
# The layer checker itself: it names every include that reaches across or up, and passes a
# tree that keeps to the layers. Usage: checker_test.sh <check-layers.sh> <fixtures folder>
set -u
checker=$1
fixtures=$2
fail=0

out=$(bash "$checker" "$fixtures/bad" 2>&1)
rc=$?
if [[ $rc -ne 1 ]]; then
  echo "bad tree: exit $rc, want 1" >&2
  fail=1
fi
for want in "engine/render/sibling.h: includes engine/physics" \
            "engine/core/upward.h: includes engine/render" \
            "engine/ui/upward.h: includes engine/runtime"; do
  if [[ "$out" != *"$want"* ]]; then
    echo "bad tree: no report of '$want'; got:" >&2
    echo "$out" >&2
    fail=1
  fi
done

if ! out=$(bash "$checker" "$fixtures/good" 2>&1); then
  echo "good tree rejected:" >&2
  echo "$out" >&2
  fail=1
fi
exit $fail
