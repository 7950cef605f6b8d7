#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh <folder> [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"; shift
# ccache hits across clean clones only with these settings and a cache outside the clone.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vemlo-ccache}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$root/$folder" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
target=()
[ -n "${VEMLO_BUILD_TARGET:-}" ] && target=(--target "$VEMLO_BUILD_TARGET")
cmake --build "$root/$folder" -j "${VEMLO_JOBS:-$(nproc)}" "${target[@]}"
