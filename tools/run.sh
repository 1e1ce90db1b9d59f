#!/usr/bin/env bash
# Builds Corvane and runs its main job: lists a sample capture. Installs what it needs first (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target corvane-cli
./build/corvane-cli list samples/office.crv
