#!/usr/bin/env bash
# Checks what the package ships against its ecosystem's own validators: the desktop entry, the
# AppStream metainfo, both manual pages, the service unit (installed into a scratch prefix, as
# systemd would load it) and the Debian package (lintian: no errors, no warnings).
# Usage: tools/check-package.sh BUILD_DIR (a configured and built tree).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Each validator must pass and say nothing: several of them only warn on stderr.
quiet() {
  local out
  if ! out=$("$@" 2>&1) || [ -n "$out" ]; then
    echo "check-package: $* said:" >&2
    echo "$out" >&2
    return 1
  fi
}

echo "desktop entry"
quiet desktop-file-validate resources/corvane.desktop
echo "AppStream metainfo"
appstreamcli validate --no-net --pedantic resources/io.github.corvane.Corvane.metainfo.xml >"$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log" >&2; exit 1; }
echo "manual pages"
for page in docs/corvane.1 docs/corvane-cli.1; do
  quiet groff -man -ww -z "$page"
  MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$scratch/man.log" || { cat "$scratch/man.log" >&2; exit 1; }
  [ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log" >&2; exit 1; }
done

echo "service unit"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
units=$scratch/prefix/lib/systemd/system
# A template is verified as one of its instances.
cp "$units/corvane-serve@.service" "$scratch/corvane-serve@lo.service"
quiet systemd-analyze verify --man=no "$scratch/corvane-serve@lo.service"

echo "Debian package"
(cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/corvane_*_amd64.deb "$build"/corvane_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "check-package: cpack wrote no .deb" >&2; exit 1; }
# Version of the package = version of the program.
version=$(sed -n 's/^project(Corvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "check-package: package version is not $version" >&2; exit 1; }
if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
  grep -v "running with root privileges" "$scratch/lintian.log" >&2
  echo "check-package: lintian found errors or warnings" >&2
  exit 1
fi
echo "package checks passed: $(basename "$deb")"
