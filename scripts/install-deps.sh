#!/usr/bin/env bash
# Installs the Debian packages the editor, its tests and benchmarks need.
# Does nothing when every package is already present.
set -euo pipefail

packages=(
  cmake g++ make
  acme
  liballegro4-dev libloadpng4-dev libstb-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  libx11-dev
  xvfb xdotool imagemagick x11-utils
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
