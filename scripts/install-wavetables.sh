#!/usr/bin/env bash
# Copies the factory wavetables into the support folder's Wavetables folder
# ($HOME/.local/share/Qorl/Vemlo/Wavetables), but only while that folder holds no .wdf file:
# a user's own wavetables are never overwritten or mixed with the factory set.
# Usage: scripts/install-wavetables.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source_folder="$root/Resources/Wavetables"
: "${HOME:?HOME must be set}"
target="$HOME/.local/share/Qorl/Vemlo/Wavetables"

shopt -s nullglob
existing=("$target"/*.wdf)
if (( ${#existing[@]} > 0 )); then
    echo "Wavetables already installed in $target (${#existing[@]} files); nothing copied."
    exit 0
fi
factory=("$source_folder"/*.wdf)
if (( ${#factory[@]} == 0 )); then
    echo "No factory wavetables in $source_folder (run python3 Tools/generate_wavetables.py)." >&2
    exit 1
fi
mkdir -p "$target"
# -n: even a file that appeared meanwhile is kept.
cp -n -- "${factory[@]}" "$target/"
echo "Installed ${#factory[@]} wavetables into $target."
