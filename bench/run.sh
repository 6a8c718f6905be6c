#!/usr/bin/env bash
# Installs what is missing (the peer libraries among it), builds a Release build with the
# benchmarks and runs them: all of them, or those named (e.g. bench/run.sh bench_load).
# Generated models are kept in bench/cache/ between runs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh libassimp-dev libvtk9-dev
BUILD=build-bench
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVISTREL_TESTS=OFF -DVISTREL_BENCH=ON >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for src in bench/*.cpp; do names+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$BUILD" -j 4 --target "${names[@]}"
for name in "${names[@]}"; do
    "$BUILD/bench/$name"
done
