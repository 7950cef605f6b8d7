#!/usr/bin/env bash
# Builds and runs every test: the check that generated files match their generators, the unit and
# sound tests, the real-time allocation check, the application end to end, the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the thread stress tests under
# ThreadSanitizer, and the container fuzzer for about a minute. Stops at the first phase that fails
# and exits non-zero; the last lines say how long each phase took and which one failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="$(nproc)"

phases=()
passed=0
report() {
    echo
    echo "== test.sh summary =="
    printf '%s\n' "${phases[@]}"
}
# Runs one phase (a name, then the command) and records its time and outcome.
phase() {
    local name="$1" started status=0
    shift
    echo "== $name"
    started=$(date +%s)
    "$@" || status=$?
    local took=$(($(date +%s) - started))
    if [ "$status" -ne 0 ]; then
        phases+=("$(printf 'FAILED %-28s %4d s (exit %d)' "$name" "$took" "$status")")
        report
        echo "phases: $passed passed, 1 failed"
        exit "$status"
    fi
    phases+=("$(printf 'ok     %-28s %4d s' "$name" "$took")")
    passed=$((passed + 1))
}

phase "generated files" scripts/check-generated.sh

phase "build" scripts/build.sh build
phase "ctest" bash -c "cd build && ctest --output-on-failure -j $jobs"

# The application as a player meets it: on a private Xvfb (or the one VEMLO_TEST_DISPLAY names)
# with a dummy JACK server, keys pressed in its window, its sound recorded.
phase "application end to end" python3 -B Tests/EndToEnd/test_application.py build/Vemlo

phase "build-asan" env VEMLO_BUILD_TARGET=vemlo_engine_tests scripts/build.sh build-asan \
    -DVEMLO_SANITIZE_ADDRESS=ON -DVEMLO_SANITIZER_LIGHT_GUI=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase "ctest asan" bash -c "cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j $jobs -R '^vemlo_engine_tests'"

phase "build-tsan" env VEMLO_BUILD_TARGET=vemlo_stress_tests scripts/build.sh build-tsan \
    -DVEMLO_SANITIZE_THREAD=ON -DVEMLO_SANITIZER_LIGHT_GUI=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase "ctest tsan" bash -c "cd build-tsan && TSAN_OPTIONS='halt_on_error=1 second_deadlock_stack=1' \
    ctest --output-on-failure -j $jobs -R '^vemlo_stress_tests'"

if command -v clang++ >/dev/null; then
    phase "build-fuzz" env CC=clang CXX=clang++ VEMLO_BUILD_TARGET=vemlo_container_fuzzer scripts/build.sh build-fuzz \
        -DVEMLO_BUILD_FUZZERS=ON -DVEMLO_BUILD_TESTS=OFF
    phase "fuzz" scripts/fuzz.sh build-fuzz "${VEMLO_FUZZ_SECONDS:-60}"
else
    phases+=("skipped fuzz (no clang++)")
fi

report
echo "phases: $passed passed, 0 failed"
