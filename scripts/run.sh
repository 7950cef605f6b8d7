#!/usr/bin/env bash
# Builds the Vemlo application and starts it. On the first run the factory wavetables are copied
# into the support folder (~/.local/share/Qorl/Vemlo). The settings live in
# ~/.config/Vemlo/Vemlo.settings. Needs a desktop (an X display).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
VEMLO_BUILD_TARGET=vemlo_app scripts/build.sh build
scripts/install-wavetables.sh
exec build/Vemlo
