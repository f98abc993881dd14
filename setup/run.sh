#!/usr/bin/env bash
# Installs what is missing, builds an optimised application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash setup/install_deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target orvane
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/orvane
else
  exec xvfb-run -a build/release/orvane
fi
