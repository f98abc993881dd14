#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Orvane PDF,
# skipping the ones already present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The formatter tools/check_format.sh checks the tree with (Debian 12: 14).
  clang-format
  zlib1g-dev libdeflate-dev libgtest-dev libpoppler-cpp-dev libxxhash-dev
  qpdf poppler-utils mupdf-tools ghostscript zbar-tools
  # The third reader of the tests' outputs (page labels, outline, fields).
  python3-pypdf
  fonts-open-sans fonts-liberation2
  icc-profiles-free
  xvfb xauth x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
