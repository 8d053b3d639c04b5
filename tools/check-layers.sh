#!/usr/bin/env bash
# Fails when a file includes a layer it must not reach. Inside the engine: core includes no
# service, a service includes core and itself only (ui also render and input), the runtime no
# host. Above it: the game folders include the engine's public headers and each other, content
# also the game, the app also content; none includes an engine internal (*_impl.h) or a library
# the engine wraps (SDL, Box2D, SQLite), and the engine includes none of them.
# Quoted, angle-bracket and relative includes are all resolved; .h, .hpp and .cpp files are read.
# Usage: tools/check-layers.sh [root]   (root defaults to the repository)
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The engine folders each engine folder's files may include besides their own.
declare -A allowed=(
  [core]="time"
  [time]="core"
  [physics]="core time"
  [input]="core time"
  [render]="core time"
  [audio]="core time"
  [store]="core time"
  [ads]="core time"
  [ui]="core time render input"
  [runtime]="core time physics input render audio store ads ui"
  [app]="core time physics input render audio store ads ui runtime testing"
  [testing]="core time physics input render audio store ads ui runtime app"
)
# Top folders above the engine and the top folders each may include besides the engine.
game="bodies props sandbox level progress saves"
declare -A above=(
  [content]="$game"
  [app]="$game content"
)
for g in $game; do above[$g]=$game; done
# Top folders that are not the game's layers: tests, benchmarks and tools reach anything.
outside=" tests bench tools web build cmake "
# Headers of the libraries the engine wraps.
library_re='^(SDL2?/|SDL[_.]|box2d/|sqlite3)'

if [[ ! -d "$root/engine" ]]; then
  echo "check-layers: no engine folder under $root" >&2
  exit 2
fi

bad=0
report() {
  echo "$1" >&2
  bad=1
}

# Prints each include of a file as "path-from-root|as-written|kind" (kind: quote or angle).
includes_of() {
  local file=$1 dir line spec kind target
  dir=$(dirname "$file")
  while IFS= read -r line; do
    spec=${line#*include}
    spec=${spec#"${spec%%[![:space:]]*}"}
    kind=quote
    [[ $spec == \<* ]] && kind=angle
    spec=${spec:1}
    spec=${spec%%[\">]*}
    target=$spec
    if [[ $spec == ./* || $spec == ../* ]]; then
      target=$(realpath -m --relative-to="$root" "$dir/$spec")
    fi
    echo "$target|$spec|$kind"
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file")
}

while IFS= read -r file; do
  rel=${file#"$root"/}
  top=${rel%%/*}
  [[ "$outside" == *" $top "* ]] && continue
  if [[ $top == engine ]]; then
    folder=${rel#engine/}
    folder=${folder%%/*}
    if [[ -z "${allowed[$folder]+set}" ]]; then
      report "$rel: engine/$folder has no row in tools/check-layers.sh"
      continue
    fi
    ok=" $folder ${allowed[$folder]} "
  elif [[ -n "${above[$top]+set}" ]]; then
    ok=" $top ${above[$top]} "
  else
    [[ $rel == */* ]] || continue  # top-level files (none are sources)
    report "$rel: the folder $top/ has no row in tools/check-layers.sh"
    continue
  fi
  while IFS='|' read -r target spec _; do
    [[ -n "$target" ]] || continue
    ttop=${target%%/*}
    if [[ $target == engine/* ]]; then
      tfolder=${target#engine/}
      tfolder=${tfolder%%/*}
      if [[ $top == engine && "$ok" != *" $tfolder "* ]]; then
        report "$rel: includes engine/$tfolder, which engine/$folder must not reach"
      elif [[ ($top != engine || $tfolder != "$folder") && $target =~ _impl\.(h|hpp)$ ]]; then
        report "$rel: includes $target, an internal of engine/$tfolder"
      fi
    elif [[ $target == */* && -d "$root/$ttop" ]]; then
      # A file of the repository above the engine.
      if [[ $top == engine ]]; then
        report "$rel: includes $target: the engine includes nothing of the game"
      elif [[ "$ok" != *" $ttop "* ]]; then
        report "$rel: includes $target, which $top/ must not reach"
      fi
    elif [[ $top != engine && $spec =~ $library_re ]]; then
      report "$rel: includes <$spec>: only the engine reaches that library"
    fi
  done < <(includes_of "$file")
done < <(find "$root" -path "$root/build" -prune -o -path "$root/.git" -prune -o -type f \
           \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print | sort)

if [[ $bad -ne 0 ]]; then
  echo "check-layers: a service reaches its siblings and the runtime only through its Stage," \
       "and the game reaches libraries only through the engine's public headers" >&2
  exit 1
fi
echo "check-layers: every include follows the layers"
