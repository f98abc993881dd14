#!/usr/bin/env bash
# Installs what is missing, builds an optimised application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash setup/install_deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON
cmake --build build/release --target orvane
app=build/release/src/orvane
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$app"
else
  exec xvfb-run -a "$app"
fi
