#!/usr/bin/env bash
# Builds the third-party libraries for the browser from Debian's source packages (the versions the
# native build links) into build/web-libs/prefix. The build is keyed by this script's content: it
# runs again only when this file changes, so the game's own rebuilds never touch it.
# Emscripten's ports download their sources, so none is used.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/web-libs"
key="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)"
if [[ -f "$out/key" && "$(cat "$out/key")" == "$key" ]]; then exit 0; fi

echo "Building the third-party libraries for the browser (once; a few minutes)..."
prefix="$out/prefix"
work="$out/work"
# The downloaded sources stay while the list of packages is the same; everything built goes.
rm -rf "$prefix" "$work/build" "$work/logs" "$out/key"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work/logs"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

# Debian's source packages through a private apt configuration; the system's sources stay as they are.
packages=(libsdl2 bullet recastnavigation sqlite3 freetype libpng1.6 zlib libsdl2-ttf fmtlib spdlog glm nlohmann-json3
          imgui cli11)
if [[ "$(cat "$work/src/packages" 2>/dev/null)" != "${packages[*]}" ]]; then
  rm -rf "$work/src" "$work/apt"
  apt_dir="$work/apt"
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
  sed -n '/^Types:/s/.*/Types: deb-src/;p' /etc/apt/sources.list.d/debian.sources >"$apt_dir/parts/src.sources"
  apt_opts=(-o "Dir::Etc::SourceParts=$apt_dir/parts" -o Dir::Etc::SourceList=/dev/null
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
  flock /work/apt.lock apt-get "${apt_opts[@]}" -qq update
  (cd "$work/src" &&
    flock /work/apt.lock apt-get "${apt_opts[@]}" -qq source --download-only "${packages[@]}" >/dev/null &&
    for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null 2>&1; done)
  echo "${packages[*]}" >"$work/src/packages"
fi
src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# Runs a step with its output in a log; on failure shows the log's end.
step() {
  local name="$1"; shift
  # In the background so that errexit holds inside the step (a condition would switch it off).
  ("$@") >"$work/logs/$name.log" 2>&1 &
  if ! wait $!; then
    echo "web-libs: $name failed; the end of $work/logs/$name.log:" >&2
    tail -n 40 "$work/logs/$name.log" >&2
    return 1
  fi
}

# The game throws and catches, so C++ is built with exceptions throughout.
cmake_lib() {
  local name="$1" dir="$2"; shift 2
  emcmake cmake -S "$dir" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS=-fexceptions -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work/build/$name" -j "$jobs"
  cmake --install "$work/build/$name"
}

pc_file() { # name version cflags libs [requires]
  cat >"$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
Name: $1
Description: $1 for the browser
Version: $2
Requires: ${5:-}
Cflags: $3
Libs: $4
EOF
}

build_zlib() {
  local dir; dir="$(src zlib)"
  mkdir -p "$work/build/zlib" && cd "$work/build/zlib"
  local objects=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$dir/$f.c" -o "$f.o"
    objects+=("$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objects[@]}"
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  pc_file zlib 1.2.13 "-I$prefix/include" "-L$prefix/lib -lz"
}

build_sqlite() {
  local dir; dir="$(src sqlite3)"
  mkdir -p "$work/build/sqlite" && cd "$work/build/sqlite"
  "$dir/configure" --disable-tcl >/dev/null
  make sqlite3.c
  emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
  emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
  pc_file sqlite3 3.40.1 "-I$prefix/include" "-L$prefix/lib -lsqlite3"
}

build_glm() {
  cp -r "$(src glm)/glm" "$prefix/include/"
  mkdir -p "$prefix/lib/cmake/glm"
  cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<EOF
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF
}

build_sdl() {
  cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_sdl_ttf() {
  cmake_lib sdl2-ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF
  pc_file SDL2_ttf 2.20.1 "-I$prefix/include/SDL2" "-L$prefix/lib -lSDL2_ttf -lfreetype" "sdl2"
}

build_imgui() {
  local dir; dir="$(src imgui)"
  mkdir -p "$work/build/imgui" "$prefix/include/imgui/backends" && cd "$work/build/imgui"
  local objects=()
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp misc/cpp/imgui_stdlib.cpp \
           backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    local o; o="$(basename "$f" .cpp).o"
    em++ -O2 -fexceptions -DIMGUI_IMPL_OPENGL_ES3 -I"$dir" -I"$prefix/include/SDL2" -c "$dir/$f" -o "$o"
    objects+=("$o")
  done
  emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
  cp "$dir"/imgui.h "$dir"/imconfig.h "$dir"/imgui_internal.h "$dir"/imstb_*.h "$dir/misc/cpp/imgui_stdlib.h" \
     "$prefix/include/imgui/"
  cp "$dir/backends/imgui_impl_sdl.h" "$dir/backends/imgui_impl_opengl3.h" "$prefix/include/imgui/backends/"
  pc_file imgui 1.86 "-I$prefix/include/imgui -DIMGUI_IMPL_OPENGL_ES3" "-L$prefix/lib -limgui" "sdl2"
}

# SDL2's configure runs its feature checks one at a time, so it builds beside the rest.
step sdl2 build_sdl &
sdl_job=$!
step zlib build_zlib
step libpng cmake_lib libpng "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
# Freetype's own copy of zlib would clash with the one libpng uses.
step freetype cmake_lib freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include"
step sqlite build_sqlite
step glm build_glm
step bullet cmake_lib bullet "$(src bullet)" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON
step recast cmake_lib recast "$(src recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF
step fmt cmake_lib fmt "$(src fmtlib)" -DFMT_DOC=OFF -DFMT_TEST=OFF
step spdlog cmake_lib spdlog "$(src spdlog)" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF
step json cmake_lib json "$(src nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
step cli11 cmake_lib cli11 "$(src cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
wait "$sdl_job"
step sdl2-ttf build_sdl_ttf
step imgui build_imgui

echo "$key" >"$out/key"
echo "Third-party libraries for the browser are in $prefix"
