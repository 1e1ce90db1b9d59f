#!/usr/bin/env bash
# Collects the pictures the GUI tests take of the windows and dialogs, for a person to look at
# (for instance to refresh docs/main-window.png). Not a test of its own: it runs the GUI tests that
# take pictures with CORVANE_SCREENSHOT_DIR set, so that their pictures are kept there instead of
# in each test's scratch directory. Each test checks its picture is not blank before saving it.
# usage: tools/screenshots.sh [DIR] [BUILD]   (default DIR: ./screenshots, BUILD: ./build)
# The pictures of a live capture need root (capturing on the loopback adapter); without it those
# tests are skipped and the other pictures are still taken.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath -m "${1:-screenshots}")
build=${2:-build}
[ -x "$build/corvane_gui_tests" ] || { echo "no $build/corvane_gui_tests: build first (see README.md)" >&2; exit 1; }
mkdir -p "$dir"
suites='ScreenshotTest|RulesWindowsTest|ToolCommandsTest|PingWindow|TracerouteWindow|WhoisWindow|HostLookupWindow'
suites+='|RemoteWindows|PrintJobs|PrintCommands|PrintPreview|PacketListAreaTest'
CORVANE_SCREENSHOT_DIR="$dir" ctest --test-dir "$build" -R "^($suites)\\." -j2 --output-on-failure
echo "pictures in $dir:"
ls "$dir"
