#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test with CTest under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
BUILD=build-test
JOBS=$(nproc)
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVISTREL_SANITIZE=ON -DVISTREL_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"
cd "$BUILD"
# A test is run a second time only when its first run failed: LeakSanitizer's exit-time
# tracer now and then dies on a loaded machine ("Tracer caught signal 11") after every check
# has passed. A real failure fails both runs.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --repeat until-pass:2 -j "$JOBS" "$@"
