#!/usr/bin/env bash
# Paints the editor and the widget sheets into build/screenshots as PNG files, for a person to look
# at (no display needed), and photographs the real main window under a private Xvfb with a dummy
# JACK server (main-window.png; needs xvfb, jackd2, xdotool and imagemagick from install-deps.sh).
# Usage: scripts/screenshots.sh [folder] (default build/screenshots).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
folder="${1:-build/screenshots}"
VEMLO_BUILD_TARGET=vemlo_gui_sheet scripts/build.sh build
VEMLO_BUILD_TARGET=vemlo_app scripts/build.sh build
build/Tests/vemlo_gui_sheet "$folder"
python3 -B Tests/EndToEnd/main_window_screenshot.py build/Vemlo "$folder/main-window.png"
