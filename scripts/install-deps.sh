#!/usr/bin/env bash
# Installs the Debian packages the editor, its tests and benchmarks need, then VICE for the tests
# (tests/vice). Does nothing when everything is already present.
set -euo pipefail

packages=(
  cmake g++ make
  acme
  liballegro4-dev libloadpng4-dev libpng-dev libstb-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  libx11-dev
  xvfb xdotool imagemagick x11-utils
  python3 7zip
)
# Node.js and npm run VICE in the tests; a Node.js that brings its own npm is kept.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
  else
    SUDO=
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# VICE's C64 as the lock file of tests/vice pins it (npm checks the package's integrity), unpacked from the
# package's 7-Zip archive. npm keeps a copy of the lock file it installed from in node_modules, so a newer
# lock file means a stale installation; the unpacked core is renewed with it.
vice="$(dirname "$0")/../tests/vice"
if [ ! "$vice/node_modules/.package-lock.json" -nt "$vice/package-lock.json" ] ||
   [ ! -f "$vice/core/vice_x64sc_libretro.wasm" ]; then
  (cd "$vice" && npm ci --no-audit --no-fund --ignore-scripts)
  rm -rf "$vice/core" "$vice/core.new"
  7zz x -y -o"$vice/core.new" "$vice/node_modules/@emulatorjs/core-vice_x64sc/vice_x64sc-wasm.data" >/dev/null
  mv "$vice/core.new" "$vice/core"
fi
