#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks and
# the main job need, when it is missing. Safe to run again.
set -euo pipefail

packages=(
  g++ cmake make ninja-build pkg-config clang-format
  libexempi-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libjpeg-dev libpng-dev libfontconfig-dev libpango1.0-dev fonts-dejavu-core
  libexpat1-dev poppler-utils libimage-exiftool-perl
  clang-14 libclang-rt-14-dev
  libboost-dev zlib1g-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
