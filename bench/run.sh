#!/usr/bin/env bash
# Installs what is missing (the peer libraries and the peer viewer among it), builds a Release
# build with the benchmarks and runs them: all of them, or those named (e.g. bench/run.sh
# bench_load; words after -- go to each benchmark). Without a display it starts a virtual one (Xvfb) for the whole run, so the
# window benchmark and the GL-based ones have one. Generated models are kept in bench/cache/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh libassimp-dev libvtk9-dev libx11-dev f3d python3-vtk9
BUILD=build-bench
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF -DVISTREL_BENCH=ON >/dev/null
names=()
options=()
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
        shift
        options=("$@")
        break
    fi
    names+=("$1")
    shift
done
if [ ${#names[@]} -eq 0 ]; then
    for src in bench/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$BUILD" -j 4 --target "${names[@]}"

if [ -z "${DISPLAY:-}" ]; then
    # The first free display number from :90 on.
    display=90
    while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
        display=$((display + 1))
    done
    Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    export DISPLAY=":${display}"
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X${display}" ] && break
        sleep 0.1
    done
fi
for name in "${names[@]}"; do
    "$BUILD/bench/$name" "${options[@]}"
done
