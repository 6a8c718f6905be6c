#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the program with the given
# files (with none, on a sample from examples/).
set -euo pipefail
CALLER="$PWD"
HERE="$(cd "$(dirname "$0")" && pwd)"
cd "$HERE"

scripts/deps.sh
BUILD=build-release
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF -DVISTREL_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

files=()
for f in "$@"; do
    case "$f" in
        /*) files+=("$f") ;;
        *) files+=("$CALLER/$f") ;;
    esac
done
if [ ${#files[@]} -eq 0 ]; then
    for sample in examples/*.off examples/*; do
        if [ -f "$sample" ]; then files+=("$HERE/$sample"); break; fi
    done
fi
exec "$BUILD/vistrel" "${files[@]}"
