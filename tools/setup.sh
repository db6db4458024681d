#!/usr/bin/env bash
# Shared set-up for ./play and ./test: install missing Debian packages, then
# configure and build the project (Release, all cores, incremental).
# Usage: tools/setup.sh [TARGET...]  (no target: everything, tests included)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ROTORBUS_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev librecast-dev libsdl2-dev libopenal-dev libsqlite3-dev
  libglm-dev libcli11-dev libstb-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core libgl-dev libgl1-mesa-dri xvfb xauth
  # The desktop tests press real keys (xdotool) and minimise a window, which
  # takes a window manager (openbox).
  xdotool openbox
  # The benchmarks mark their measured loops for callgrind (valgrind's headers).
  valgrind
)

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "rotorbus: installing missing packages: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

build_project() {
  local jobs
  # ROTORBUS_JOBS caps the build's parallel jobs on a shared machine.
  jobs="${ROTORBUS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$BUILD_DIR" --parallel "$jobs" "${targets[@]}"
}

install_missing_packages
build_project "$@"
