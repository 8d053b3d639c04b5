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
            "engine/ui/upward.h: includes engine/runtime" \
            "engine/audio/relative.h: includes engine/store" \
            "engine/physics/game.h: includes bodies/uses_box2d.h: the engine includes nothing" \
            "engine/runtime/other_internal.cpp: includes engine/physics/physics_impl.h, an internal" \
            "bodies/uses_box2d.h: includes <box2d/box2d.h>" \
            "props/uses_sdl.hpp: includes <SDL2/SDL.h>" \
            "progress/store_file.cpp: includes <sqlite3.h>" \
            "sandbox/internal.cpp: includes engine/physics/physics_impl.h, an internal" \
            "level/angle_internal.h: includes engine/render/renderer_impl.h, an internal" \
            "bodies/relative_up.h: includes content/scenes.h, which bodies/ must not reach" \
            "content/uses_app.h: includes app/host.h, which content/ must not reach" \
            "newfolder/thing.cpp: the folder newfolder/ has no row"; do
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
