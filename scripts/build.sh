#!/usr/bin/env bash
# Shared by ./play and ./test: make sure the packages are there, then configure (once) and
# build the given CMake preset incrementally. Prints nothing but errors when up to date.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"
"$root/scripts/ensure-packages.sh"
cd "$root"
extra=()
if [[ "${CI:-}" == "true" ]]; then extra+=(-DHERDLIFT_WERROR=ON); fi
if [[ ! -f "build/$preset/build.ninja" || ${#extra[@]} -gt 0 ]]; then
  cmake --preset "$preset" "${extra[@]}" >/dev/null
fi
cmake --build --preset "$preset" -- --quiet
