#!/usr/bin/env bash
# Builds Corvane and runs its main job. With a display: the desktop program, capturing on the
# loopback adapter from the start (its settings in build/run-home, so a user's own stay untouched).
# Without one: a live capture on the loopback adapter for three seconds while it pings itself,
# printing the rows as they are listed. Capturing needs root or the capture capabilities on the
# binary; as root this script applies them. Installs what it needs first (as root).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
jobs=$(nproc 2>/dev/null || echo 2)

# Capturing needs root or the capture capabilities. As root the script gives them to a copy of
# its own under build/run, so the built binaries (which the tests run) stay as the build made them.
runnable() {
  local built=$1 copy
  copy=build/run/$(basename "$built")
  mkdir -p build/run
  cp -f "$built" "$copy"
  if [ "$(id -u)" -eq 0 ]; then
    setcap cap_net_raw,cap_net_admin+eip "$copy" 2>/dev/null || true
  else
    echo "run: capturing needs root, or: sudo setcap cap_net_raw,cap_net_admin+eip $copy" >&2
  fi
  echo "$copy"
}

# Build progress goes to stderr, so standard output holds only the program's own rows.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build build -j"$jobs" --target corvane >&2
  program=$(runnable build/corvane)
  home=build/run-home
  mkdir -p "$home"
  [ -f "$home/Corvane.ini" ] || printf '[Packet Capture]\r\nAdapter=lo\r\nAdapter Desc=Loopback\r\n' >"$home/Corvane.ini"
  CORVANE_HOME="$home" exec "$program" --start
fi

echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset); running the headless capture instead" >&2
cmake --build build -j"$jobs" --target corvane-cli >&2
program=$(runnable build/corvane-cli)
"$program" capture -i lo -t 3 &
capture=$!
sleep 1
"$program" ping 127.0.0.1 -n 3 >/dev/null 2>&1 || true  # a little traffic of its own
wait "$capture"
