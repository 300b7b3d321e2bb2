#!/usr/bin/env bash
# Builds the project with its tests and benchmarks, and runs every test.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
qv_install_packages
qv_build "$QV_ROOT/build"
ctest --test-dir "$QV_ROOT/build" --output-on-failure --parallel "$(nproc)" --timeout 300
