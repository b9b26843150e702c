#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt (or in the list files given) that this
# machine lacks. Quiet and quick when everything is present; uses sudo when not run as root.
# apt runs under /work/apt.lock where that exists, as the machine may be shared.
set -euo pipefail
lists=("$@")
((${#lists[@]} > 0)) || lists=("$(dirname "${BASH_SOURCE[0]}")/packages.txt")

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < <(cat "${lists[@]}")

((${#missing[@]} == 0)) && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
lock=()
if [[ -d /work ]]; then lock=(flock /work/apt.lock); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" "${lock[@]}" apt-get update -qq
"${sudo[@]}" "${lock[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
