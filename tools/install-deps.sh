#!/usr/bin/env bash
# Installs every Debian package Kestrel Run needs to build, test and play.
# Idempotent: packages already present are left alone. Nothing comes from outside apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake make pkg-config git
  # make format / check-format use clang-format 14 (every machine formats alike); make tidy
  # uses clang-tidy 16, which reads all of the engine's C++20.
  clang-format-14 clang-tidy-16
  # The fuzz build (make fuzz): clang 16 and its libFuzzer; clang 14 cannot compile the engine.
  clang-16 libclang-rt-16-dev
  libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev libstb-dev
  libcurl4-openssl-dev libcli11-dev
  # The shared leaderboard and analytics (--services redis://...), and the server its tests start.
  libhiredis-dev redis-server
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core tzdata
  xvfb xauth mesa-utils libgl1-mesa-dri libegl-mesa0
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: not root and no sudo; install these packages: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
