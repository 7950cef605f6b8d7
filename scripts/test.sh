#!/usr/bin/env bash
# Builds and runs every test: the check that generated files match their generators, the unit and
# sound tests, the real-time allocation check, the application end to end, the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the thread stress tests under
# ThreadSanitizer, and the container fuzzer for about a minute.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

scripts/check-generated.sh

scripts/build.sh build
(cd build && ctest --output-on-failure -j "$jobs")

# The application as a player meets it: on a private Xvfb (or the one VEMLO_TEST_DISPLAY names)
# with a dummy JACK server, keys pressed in its window, its sound recorded.
python3 -B Tests/EndToEnd/test_application.py build/Vemlo

VEMLO_BUILD_TARGET=vemlo_engine_tests scripts/build.sh build-asan \
    -DVEMLO_SANITIZE_ADDRESS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-asan && ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
    ctest --output-on-failure -j "$jobs" -R '^vemlo_engine_tests')

VEMLO_BUILD_TARGET=vemlo_stress_tests scripts/build.sh build-tsan \
    -DVEMLO_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --output-on-failure -j "$jobs" -R '^vemlo_stress_tests')

if command -v clang++ >/dev/null; then
    CC=clang CXX=clang++ VEMLO_BUILD_TARGET=vemlo_container_fuzzer scripts/build.sh build-fuzz \
        -DVEMLO_BUILD_FUZZERS=ON -DVEMLO_BUILD_TESTS=OFF
    scripts/fuzz.sh build-fuzz "${VEMLO_FUZZ_SECONDS:-60}"
fi
