#!/usr/bin/env bash
# Serves a packaged page folder with nginx in the foreground (Ctrl-C stops it).
#   bash tools/web-serve.sh PAGE_DIR HOST PORT
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath "${1:?page folder}")
host=${2:-127.0.0.1}
port=${3:-8000}
[ -f "$root/index.html" ] || { echo "web-serve: no $root/index.html (make web first)" >&2; exit 1; }
module=/usr/lib/nginx/modules/ngx_http_brotli_static_module.so
[ -f "$module" ] || { echo "web-serve: $module missing (make web-serve installs it)" >&2; exit 1; }
state=$(mktemp -d "${TMPDIR:-/tmp}/ragyard-nginx.XXXXXX")
trap 'rm -rf "$state"' EXIT
# Run by root, the workers keep root's user, so that they read the build folder as root does.
user=""
[ "$(id -u)" -eq 0 ] && user="user root;"
sed -e "s|@BROTLI_MODULE@|$module|" -e "s|@USER@|$user|" -e "s|@STATE@|$state|g" \
  -e "s|@HOST@|$host|" -e "s|@PORT@|$port|" -e "s|@ROOT@|$root|" web/nginx.conf >"$state/nginx.conf"
# Debian puts nginx in /usr/sbin, which a user's PATH may leave out.
nginx=$(command -v nginx || echo /usr/sbin/nginx)
"$nginx" -t -q -c "$state/nginx.conf" -e stderr
"$nginx" -c "$state/nginx.conf" -e stderr &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$state"' EXIT INT TERM
wait "$server"
