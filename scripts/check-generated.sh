#!/usr/bin/env bash
# Runs every generator (Tools/generate_*.py) on a copy of the tracked files and fails when what it
# writes differs from what is committed: a generated file edited by hand, or a generator changed
# without its output. The working tree itself is never touched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$work"
for generator in Tools/generate_*.py; do
    (cd "$work" && python3 "$generator" >/dev/null)
done

status=0
while IFS= read -r -d '' file; do
    if [ ! -e "$work/$file" ]; then
        echo "check-generated: $file is no longer written"
        status=1
    elif ! cmp -s "$file" "$work/$file"; then
        echo "check-generated: $file differs from what its generator writes"
        status=1
    fi
done < <(git ls-files -z)
while IFS= read -r file; do
    echo "check-generated: $file is written but not committed"
    status=1
done < <(comm -13 <(git -c core.quotePath=false ls-files | LC_ALL=C sort) <(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort))

if [ "$status" -ne 0 ]; then
    echo "check-generated: run the generators from the repository root and commit their output"
fi
exit "$status"
