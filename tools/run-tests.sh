#!/usr/bin/env bash
# Builds Corvane and runs every test: the full build's tests, the same again in a Release build,
# the core's tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a few seconds over its kept corpus. Installs what it needs first (as root). Safe to run again.
# CORVANE_FUZZ_SECONDS sets the time per fuzz target (default 5; 0 skips fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== package checks: desktop entry, AppStream, manual pages, service unit, lintian"
./tools/check-package.sh build

echo "== build and test in a Release configuration (-O3), so an optimiser-only fault shows"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$jobs"
ctest --test-dir build-release --output-on-failure -j"$jobs"

echo "== core tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_CORE_ONLY=ON -DCORVANE_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

seconds=${CORVANE_FUZZ_SECONDS:-5}
if [ "$seconds" != 0 ]; then
  echo "== fuzz targets, ${seconds}s each"
  CORVANE_FUZZ_SEED=${CORVANE_FUZZ_SEED:-1} ./fuzz/run "$seconds"
fi
echo "== all tests passed"
