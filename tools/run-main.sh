#!/usr/bin/env bash
# Builds the project and runs the example program on the sample installation and application.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
qv_install_packages
qv_build "$QV_ROOT/build" -DQV_BUILD_BENCH=OFF
export QORV="$QV_ROOT/samples/install"
export QVAPP="$QV_ROOT/samples/app"
"$QV_ROOT/build/examples/qvexample"
