#!/usr/bin/env bash
# Prints the folder for the browser build's libraries: outside the build folder, keyed by this
# build script and the versions of emscripten and of the Debian packages whose sources it builds,
# so a fresh clone on the same machine reuses them and a new version builds anew.
set -euo pipefail
cd "$(dirname "$0")/.."
key=$( {
  cat tools/web-deps.sh
  dpkg-query -W -f='${Package} ${Version}\n' emscripten libsdl2-dev libfreetype-dev \
    libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev libsqlite3-dev libwebp-dev liblz4-dev \
    2>/dev/null || true
} | sha256sum | cut -c1-16)
echo "${RAGYARD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ragyard}/web-deps-$key"
