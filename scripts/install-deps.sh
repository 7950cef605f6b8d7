#!/usr/bin/env bash
# Installs the Debian 12 packages Vemlo builds, runs and tests with. Works as root (no sudo needed)
# and as a user with sudo: it asks for root only when a package is missing.
set -euo pipefail
packages=(
    build-essential cmake ninja-build ccache pkg-config python3
    juce-modules-source-data
    libasound2-dev libjack-jackd2-dev libfreetype-dev libpng-dev libjpeg-dev zlib1g-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    liblo-dev liblo-tools libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    # The end-to-end test and the window's screenshot: a private X server, a dummy JACK server,
    # keys and window moves from outside, screenshots.
    xvfb jackd2 xdotool x11-utils imagemagick
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps.sh: these packages are missing and installing them needs root: ${missing[*]}" >&2
        exit 1
    fi
    exec sudo bash "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
