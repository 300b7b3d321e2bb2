#!/usr/bin/env bash
# Builds the project and starts the workbench on the sample installation and application, with
# the build's settings; without a display it runs offscreen and writes a picture of the window.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
qv_install_packages
qv_build "$QV_ROOT/build" -DQV_BUILD_BENCH=OFF
export QORV="$QV_ROOT/samples/install"
export QVAPP="$QV_ROOT/samples/app"
export QV_SETTINGS_DIR="$QV_ROOT/build/settings"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  QT_QPA_PLATFORM=offscreen "$QV_ROOT/build/platform/host/ui/qvworkbench" --snapshot "$QV_ROOT/build/pictures"
else
  "$QV_ROOT/build/platform/host/ui/qvworkbench"
fi
