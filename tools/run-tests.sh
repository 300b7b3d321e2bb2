#!/usr/bin/env bash
# Builds the project with its tests and benchmarks and runs every test; then builds the
# libFuzzer targets with clang and runs each one briefly.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
qv_install_packages
qv_build "$QV_ROOT/build"
ctest --test-dir "$QV_ROOT/build" --output-on-failure --parallel "$(nproc)" --timeout 300

CC=clang CXX=clang++ cmake -S "$QV_ROOT" -B "$QV_ROOT/build-fuzz" -G Ninja -DQV_BUILD_FUZZ=ON \
  -DQV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(cmake --build "$QV_ROOT/build-fuzz" --target help)
if grep -q '^fuzzers:' <<<"$targets"; then
  cmake --build "$QV_ROOT/build-fuzz" --target fuzzers --parallel "$(nproc)"
  ctest --test-dir "$QV_ROOT/build-fuzz" -L fuzz --output-on-failure --parallel "$(nproc)"
fi
