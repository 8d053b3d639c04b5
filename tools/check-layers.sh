#!/usr/bin/env bash
# Fails when an engine file includes a layer it must not reach: core includes no service, a
# service includes core and itself only (ui also render and input), the runtime no host.
# Usage: tools/check-layers.sh [root]   (root defaults to the repository)
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The engine folders each folder's files may include besides their own.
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
  [capture]="core time render"
  [runtime]="core time physics input render audio store ads ui capture"
  [app]="core time physics input render audio store ads ui capture runtime testing"
  [testing]="core time physics input render audio store ads ui capture runtime app"
)
# Files that sit above their folder's layer, and what else they reach.
# The ads stand-in shows a UI page on the runtime's kept scene.
declare -A above=(
  [engine/ads/local_ads.cpp]="ui runtime"
  [engine/ads/local_ads.h]="ui runtime"
)

if [[ ! -d "$root/engine" ]]; then
  echo "check-layers: no engine folder under $root" >&2
  exit 2
fi

bad=0
while IFS= read -r file; do
  rel=${file#"$root"/}
  folder=${rel#engine/}
  folder=${folder%%/*}
  if [[ -z "${allowed[$folder]+set}" ]]; then
    echo "$rel: engine/$folder has no row in tools/check-layers.sh" >&2
    bad=1
    continue
  fi
  ok=" $folder ${allowed[$folder]} ${above[$rel]:-} "
  while IFS= read -r line; do
    target=${line#*\"engine/}
    target=${target%%/*}
    if [[ "$ok" != *" $target "* ]]; then
      echo "$rel: includes engine/$target, which engine/$folder must not reach" >&2
      bad=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/' "$file")
done < <(find "$root/engine" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [[ $bad -ne 0 ]]; then
  echo "check-layers: a service reaches its siblings and the runtime only through its Stage" >&2
  exit 1
fi
echo "check-layers: every engine include follows the layers"
