#!/usr/bin/env bash
# Installs the Debian packages the build needs ("fuzz" as the argument adds
# what `make fuzz` needs). A no-op when all are present:
# the package index is refreshed only when something is missing, and sudo is
# used only when we are not already root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libfmt-dev libspdlog-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core fonts-ipafont-gothic fonts-noto-cjk
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  librecast-dev
  xvfb xauth x11-apps
  python3 python3-pil
)
# `make fuzz` also needs clang and its libFuzzer runtime.
if [ "${1:-}" = "fuzz" ]; then packages+=(clang libclang-rt-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# ccache only speeds rebuilds up; its absence never fails the build.
if ! command -v ccache >/dev/null 2>&1; then missing+=(ccache); fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
