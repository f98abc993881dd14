#!/usr/bin/env bash
# Installs what is missing, then makes one build with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer that serves every test and the fuzz targets
# (linked with libFuzzer against the same objects), and runs every test:
# the core and window tests, the reading guard and each fuzz target's
# replay of its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash setup/install_deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DORVANE_SANITIZE=ON -DORVANE_SHARED_LIBS=ON -DORVANE_FUZZ=ON -DORVANE_WERROR=ON
cmake --build build/asan
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The C library keeps one buffer of its locale search for the life of the
# process; it is no leak of ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt"
ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
