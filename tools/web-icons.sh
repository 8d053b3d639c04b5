#!/usr/bin/env bash
# Draws the page's install icons (web/icons/) from the game's own start menu: two of its
# ragdolls on the floor, cut from a screenshot of the desktop build (make build first).
#   bash tools/web-icons.sh [GAME]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/app/ragyard}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$game" --headless --frames 30 --size 2560x1440 --data-dir "$tmp/data" --screenshot "$tmp/menu.png"
convert "$tmp/menu.png" -crop 560x560+180+580 +repage "$tmp/square.png"
bg=$(convert "$tmp/menu.png" -format '%[pixel:p{20,20}]' info:)
for size in 192 512; do
  convert "$tmp/square.png" -resize ${size}x${size} -strip "web/icons/icon-$size.png"
done
convert "$tmp/square.png" -resize 180x180 -strip web/icons/apple-touch-icon.png
# A maskable icon keeps its picture inside the middle 80%, the part every mask shows.
convert "$tmp/square.png" -resize 400x400 -background "$bg" -gravity center -extent 512x512 \
  -strip web/icons/icon-maskable-512.png
