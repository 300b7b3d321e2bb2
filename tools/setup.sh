#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is missing.
# Sourced by the other scripts; safe to run again.
set -euo pipefail

QV_PACKAGES=(
  g++ cmake ninja-build lld ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libfreexl-dev pkg-config
  clang libclang-rt-14-dev
  python3 python3-dbf libdbd-xbase-perl
  qt6-base-dev qt6-qpa-plugins xvfb xauth poppler-utils
)

qv_missing_packages() {
  local pkg
  for pkg in "${QV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

qv_install_packages() {
  local missing
  missing=$(qv_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages:" $missing
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# qv_configure <build-dir> [extra cmake arguments...]
# Compiles through ccache when it is there, so that building a second clone costs little.
qv_configure() {
  local dir=$1
  shift
  local werror=OFF launcher=()
  [ "${CI:-}" = "true" ] && werror=ON
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$QV_ROOT" CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Whole builds from these commands compile each target's sources in batches; developers'
  # incremental builds may leave QV_UNITY_BUILD off, where a change recompiles only its file.
  cmake -S "$QV_ROOT" -B "$dir" -G Ninja -DQV_WERROR=$werror -DQV_UNITY_BUILD=ON "${launcher[@]}" "$@" >/dev/null
}

# qv_compile <build-dir>
qv_compile() {
  cmake --build "$1" --parallel "$(nproc)"
}

# qv_build <build-dir> [extra cmake arguments...]
qv_build() {
  qv_configure "$@"
  qv_compile "$1"
}

QV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
