#!/usr/bin/env bash
# Installs the Debian packages Corvane builds, tests and benchmarks with. Safe to run again.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcap-dev libsodium-dev qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  clang lld libclang-rt-14-dev
  iproute2 tcpdump tshark libcap2-bin
  poppler-utils fonts-liberation2
  lintian desktop-file-utils appstream systemd groff-base man-db nlohmann-json3-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
