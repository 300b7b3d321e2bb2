#!/usr/bin/env bash
# Builds the project with its tests and benchmarks and runs every test; then builds the
# libFuzzer targets with clang and runs each one briefly. Ends with the wall time of each phase.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

phases=()
phase_start=$SECONDS
# phase_done <name>: records the wall time since the previous phase ended.
phase_done() {
  phases+=("$(printf '%-14s %5d s' "$1" $((SECONDS - phase_start)))")
  phase_start=$SECONDS
}
print_phases() {
  echo "Wall time of each phase:"
  printf '  %s\n' "${phases[@]}"
}
trap print_phases EXIT

qv_install_packages
phase_done "packages"
qv_configure "$QV_ROOT/build"
phase_done "configure"
qv_compile "$QV_ROOT/build"
phase_done "build"
ctest --test-dir "$QV_ROOT/build" --output-on-failure --parallel "$(nproc)" --timeout 300
phase_done "tests"

# The fuzz tree builds only the fuzz targets and what they link, optimised lightly and without
# debug information: the sanitizers' reports name the functions all the same.
CC=clang CXX=clang++ qv_configure "$QV_ROOT/build-fuzz" -DQV_BUILD_FUZZ=ON -DQV_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG"
phase_done "fuzz configure"
targets=$(cmake --build "$QV_ROOT/build-fuzz" --target help)
if grep -q '^fuzzers:' <<<"$targets"; then
  cmake --build "$QV_ROOT/build-fuzz" --target fuzzers --parallel "$(nproc)"
  phase_done "fuzz build"
  ctest --test-dir "$QV_ROOT/build-fuzz" -L fuzz --output-on-failure --parallel "$(nproc)"
  phase_done "fuzz runs"
fi
