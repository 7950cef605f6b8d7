#!/usr/bin/env bash
# Builds Vemlo and runs what exists of it. The standalone application with its editor window is not
# built yet; until it is, this runs the engine benchmark, which renders the whole instrument.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/build.sh build
if [ -x scripts/install-wavetables.sh ]; then
    scripts/install-wavetables.sh
fi
if [ -x build/Benchmarks/vemlo_benchmark ]; then
    echo "Vemlo: the application window is not built yet; running the engine benchmark instead."
    exec build/Benchmarks/vemlo_benchmark "$@"
fi
echo "Vemlo: the application window is not built yet, and neither is the engine benchmark."
echo "The engine library and its tests are built; run the tests with: scripts/install-deps.sh && scripts/test.sh"
