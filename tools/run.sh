#!/usr/bin/env bash
# Builds Corvane and runs its main job: a live capture on the loopback adapter for three seconds
# while it pings itself, printing the rows as they are listed. Installs what it needs first (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target corvane-cli
./build/corvane-cli capture -i lo -t 3 &
capture=$!
sleep 1
./build/corvane-cli ping 127.0.0.1 -n 3 >/dev/null 2>&1 || true  # a little traffic of its own
wait "$capture"
