#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again:
# when everything is already installed it changes nothing.
set -euo pipefail

packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libsimdjson-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libicu-dev
  libpng-dev
  libjpeg-dev
  libssl-dev
  zlib1g-dev
  locales
  clang-14
  libfuzzer-14-dev
  libcairo2-dev
  libpango1.0-dev
  fonts-dejavu-core
  libsdl2-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo (missing: ${missing[*]})" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${packages[@]}"
