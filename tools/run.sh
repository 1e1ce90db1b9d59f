#!/usr/bin/env bash
# Builds Corvane and runs its main job. With a display: the desktop program, capturing on the
# loopback adapter from the start (its settings in build/run-home, so a user's own stay untouched).
# Without one: a live capture on the loopback adapter for three seconds while it pings itself,
# printing the rows as they are listed. Capturing needs root or the capture capabilities on the
# binary; as root this script applies them. Installs what it needs first (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)

# Root, or the binary already holding the capabilities, may capture; root applies them.
can_capture() {
  [ "$(id -u)" -eq 0 ] && { setcap cap_net_raw,cap_net_admin+eip "$1" 2>/dev/null || true; return 0; }
  getcap "$1" 2>/dev/null | grep -q cap_net_raw && return 0
  echo "run: capturing needs root, or: sudo setcap cap_net_raw,cap_net_admin+eip $1" >&2
  return 0
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build build -j"$jobs" --target corvane
  can_capture ./build/corvane
  home=build/run-home
  mkdir -p "$home"
  [ -f "$home/Corvane.ini" ] || printf '[Packet Capture]\r\nAdapter=lo\r\nAdapter Desc=Loopback\r\n' >"$home/Corvane.ini"
  CORVANE_HOME="$home" exec ./build/corvane --start
fi

echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset); running the headless capture instead" >&2
cmake --build build -j"$jobs" --target corvane-cli
can_capture ./build/corvane-cli
./build/corvane-cli capture -i lo -t 3 &
capture=$!
sleep 1
./build/corvane-cli ping 127.0.0.1 -n 3 >/dev/null 2>&1 || true  # a little traffic of its own
wait "$capture"
