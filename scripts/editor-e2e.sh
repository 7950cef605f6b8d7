#!/usr/bin/env bash
# Runs the editor's end-to-end tests (Tests/EditorEndToEnd) between a private X server (Xvfb) and a
# private JACK server on the dummy back end, both started here and ended when the run ends. One run
# per machine at a time (JACK clients of one name clash); the application's end-to-end run takes
# the same lock. Exits 77 (skipped) when Xvfb or jackd is missing.
# Usage: scripts/editor-e2e.sh <path of vemlo_editor_e2e> [GoogleTest arguments]
set -euo pipefail
binary="$1"
shift
for tool in Xvfb jackd jack_wait flock; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
    # The tests first, then the servers they use.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# A fixed path, not under TMPDIR: the JACK client names it guards belong to the whole machine.
exec 8>/tmp/vemlo-end-to-end.lock
flock 8

# Xvfb picks a free display and writes its number once it accepts clients.
# The servers and the tests do not inherit the lock: it ends with this script.
Xvfb -displayfd 9 -noreset -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" >"$work/xvfb.log" 2>&1 8>&- &
pids+=("$!")
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" && cat "$work/xvfb.log"
    exit 1
fi
display=":$(head -n 1 "$work/display")"

jack_name="vemlo-editor-e2e-$$"
jackd --no-realtime -n "$jack_name" -d dummy -r 48000 -p 256 >"$work/jack.log" 2>&1 8>&- &
pids+=("$!")
if ! JACK_DEFAULT_SERVER="$jack_name" JACK_NO_START_SERVER=1 jack_wait -s "$jack_name" -w -t 20 >/dev/null 2>&1; then
    echo "jackd did not start:" && cat "$work/jack.log"
    exit 1
fi

DISPLAY="$display" JACK_DEFAULT_SERVER="$jack_name" JACK_NO_START_SERVER=1 "$binary" "$@" 8>&- &
pids+=("$!")
wait "$!"
