#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, freetype, SDL2_ttf, SDL2_mixer, Box2D, SQLite,
# libwebp, LZ4) from Debian's source packages with emscripten, into $1 (build/web-deps). A library whose
# install stamp is there is not built again.
set -euo pipefail
out=$(realpath -m "${1:-build/web-deps}")
jobs=${JOBS:-4}
src="$out/src"
prefix="$out/prefix"
mkdir -p "$src" "$prefix" "$out/stamps"
# Several clones on one machine share the folder: one builds at a time.
exec 9>"$out/.lock"
flock 9
export NODE_PATH=/usr/share/nodejs

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# apt-get source needs the source lists: the one Debian sources file gains deb-src.
need_src=0
for pkg in libsdl2 freetype libsdl2-ttf libsdl2-mixer box2d sqlite3 libwebp lz4; do
  [ -f "$out/stamps/$pkg" ] || need_src=1
done
if [ $need_src -eq 1 ] && ! ls "$src"/*.dsc >/dev/null 2>&1; then
  sources=/etc/apt/sources.list.d/debian.sources
  if [ -f "$sources" ] && grep -q '^Types: deb$' "$sources"; then
    echo "web-deps: enabling Debian's source packages in $sources"
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
    $sudo apt-get update -qq
  fi
fi

# Fetches and unpacks a source package once; prints its unpacked folder.
fetch() {
  local pkg=$1 pattern=$2 dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pattern" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 &&
      for dsc in "$pkg"_*.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null 2>&1; done) ||
      { echo "web-deps: cannot fetch the source package $pkg" >&2; exit 1; }
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pattern" | head -n1)
  fi
  [ -n "$dir" ] || { echo "web-deps: cannot unpack $pkg" >&2; exit 1; }
  echo "$dir"
}

cm() {  # cm NAME SOURCE_DIR [cmake args...]
  local name=$1 dir=$2
  shift 2
  echo "web-deps: building $name"
  emcmake cmake -S "$dir" -B "$out/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$out/build-$name.log" 2>&1 || { tail -40 "$out/build-$name.log"; exit 1; }
  cmake --build "$out/build/$name" -j "$jobs" >>"$out/build-$name.log" 2>&1 ||
    { tail -40 "$out/build-$name.log"; exit 1; }
  cmake --install "$out/build/$name" >>"$out/build-$name.log" 2>&1 ||
    { tail -40 "$out/build-$name.log"; exit 1; }
}

if [ ! -f "$out/stamps/libsdl2" ]; then
  d=$(fetch libsdl2 'libsdl2-2*')
  cm sdl2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  touch "$out/stamps/libsdl2"
fi
if [ ! -f "$out/stamps/freetype" ]; then
  d=$(fetch freetype 'freetype-2*')
  cm freetype "$d" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  touch "$out/stamps/freetype"
fi
if [ ! -f "$out/stamps/libsdl2-ttf" ]; then
  d=$(fetch libsdl2-ttf 'libsdl2-ttf-2*')
  cm sdl2_ttf "$d" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  touch "$out/stamps/libsdl2-ttf"
fi
if [ ! -f "$out/stamps/libsdl2-mixer" ]; then
  d=$(fetch libsdl2-mixer 'libsdl2-mixer-2*')
  # The game's sounds are made in code and played as chunks: no codec is needed.
  cm sdl2_mixer "$d" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
  touch "$out/stamps/libsdl2-mixer"
fi
if [ ! -f "$out/stamps/box2d" ]; then
  d=$(fetch box2d 'box2d-2*')
  cm box2d "$d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  touch "$out/stamps/box2d"
fi
if [ ! -f "$out/stamps/sqlite3" ]; then
  d=$(fetch sqlite3 'sqlite3-3*')
  echo "web-deps: building sqlite3"
  amal="$out/build/sqlite3"
  mkdir -p "$amal"
  if [ -f "$d/sqlite3.c" ]; then
    cp "$d/sqlite3.c" "$d/sqlite3.h" "$amal/"
  else
    # The full source tree: its own makefile writes the amalgamation (needs tclsh).
    (cd "$amal" && "$d/configure" >"$out/build-sqlite3.log" 2>&1 &&
      make sqlite3.c >>"$out/build-sqlite3.log" 2>&1) || { tail -40 "$out/build-sqlite3.log"; exit 1; }
  fi
  emcc -O2 -c "$amal/sqlite3.c" -o "$amal/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$amal/sqlite3.o"
  cp "$amal/sqlite3.h" "$prefix/include/"
  touch "$out/stamps/sqlite3"
fi
if [ ! -f "$out/stamps/libwebp" ]; then
  d=$(fetch libwebp 'libwebp-[0-9]*')
  # The library and its animation muxer only; no tools, and no threads in the page.
  cm libwebp "$d" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF \
    -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF \
    -DWEBP_BUILD_WEBP_JS=OFF -DWEBP_USE_THREAD=OFF -DWEBP_BUILD_LIBWEBPMUX=ON
  touch "$out/stamps/libwebp"
fi
if [ ! -f "$out/stamps/lz4" ]; then
  d=$(fetch lz4 'lz4-[0-9]*')
  echo "web-deps: building lz4"
  mkdir -p "$out/build/lz4"
  emcc -O2 -c "$d/lib/lz4.c" -o "$out/build/lz4/lz4.o"
  emar rcs "$prefix/lib/liblz4.a" "$out/build/lz4/lz4.o"
  cp "$d/lib/lz4.h" "$prefix/include/"
  touch "$out/stamps/lz4"
fi
# Header-only libraries come from the Debian packages the desktop build uses.
for h in nlohmann stb; do
  [ -d "/usr/include/$h" ] || { echo "web-deps: /usr/include/$h missing (make deps)" >&2; exit 1; }
  diff -rq "/usr/include/$h" "$prefix/include/$h" >/dev/null 2>&1 && continue
  rm -rf "$prefix/include/$h"
  cp -r "/usr/include/$h" "$prefix/include/$h"
done
# Debian's libstb carries the stb implementations; here the one the game uses is compiled.
if [ ! -f "$out/stamps/stb" ]; then
  mkdir -p "$out/build/stb"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$out/build/stb/stb.c"
  emcc -O2 -c "$out/build/stb/stb.c" -I"$prefix/include/stb" -o "$out/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$out/build/stb/stb.o"
  touch "$out/stamps/stb"
fi
echo "web-deps: all libraries in $prefix"
