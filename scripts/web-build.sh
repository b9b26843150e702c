#!/usr/bin/env bash
# Builds the browser version into build/web: index.html and its index.js, index.wasm and
# index.data. Installs what the machine lacks and builds the third-party libraries first (once).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-packages.sh" "$root/scripts/packages.txt" "$root/scripts/web-packages.txt"
"$root/scripts/web-libs.sh"
cd "$root"
prefix="$root/build/web-libs/prefix"
# emscripten's tools need Debian's node modules, and pkg-config must see the browser's libraries only.
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" PKG_CONFIG_PATH=
extra=()
if [[ "${CI:-}" == "true" ]]; then extra+=(-DHERDLIFT_WERROR=ON); fi
if [[ ! -f build/web/build.ninja || ${#extra[@]} -gt 0 ]]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DHERDLIFT_BENCHMARKS=OFF \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "${extra[@]}" >/dev/null
fi
cmake --build build/web -- --quiet
