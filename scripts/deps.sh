#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
set -euo pipefail

PACKAGES=(
  g++ make cmake pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev libglu1-mesa-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  xvfb xauth libgl1-mesa-dri locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi
  "${SUDO[@]}" apt-get update
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
