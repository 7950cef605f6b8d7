#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for the given number of seconds, starting from the
# committed corpus. Inputs that fail are kept in Tests/Fuzz/artifacts/; add them to the corpus once
# mended. Usage: scripts/fuzz.sh <build folder> [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$root/$1"
seconds="${2:-60}"
mkdir -p "$root/Tests/Fuzz/artifacts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/Tests/Fuzz/corpus/container" "$work/container"
"$folder/Tests/Fuzz/vemlo_container_fuzzer" "$work/container" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$root/Tests/Fuzz/artifacts/" -print_final_stats=1 2>&1 | tail -n 15
