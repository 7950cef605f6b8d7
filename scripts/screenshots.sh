#!/usr/bin/env bash
# Paints the editor and the widget sheets into build/screenshots as PNG files, for a person to look
# at. No display is needed. Usage: scripts/screenshots.sh [folder] (default build/screenshots).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
VEMLO_BUILD_TARGET=vemlo_gui_sheet scripts/build.sh build
build/Tests/vemlo_gui_sheet "${1:-build/screenshots}"
