#!/usr/bin/env bash
# Builds the libFuzzer target of one reader with clang (installing clang when it is missing)
# and runs it. Inputs it fails on are copied into fuzz/corpus/FORMAT, which the ctest replay
# runs from then on.
# Usage: fuzz/run.sh FORMAT SECONDS [libFuzzer options...]   e.g. fuzz/run.sh off 600
set -euo pipefail
FORMAT=${1:?usage: fuzz/run.sh FORMAT SECONDS}
TIME=${2:?usage: fuzz/run.sh FORMAT SECONDS}
shift 2
cd "$(dirname "$0")/.."

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    scripts/deps.sh clang libclang-rt-dev
fi
scripts/deps.sh

BUILD=build-fuzz
cmake -S . -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVISTREL_SANITIZE=ON -DVISTREL_FUZZ=ON -DVISTREL_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$BUILD" --target "fuzz_$FORMAT" -j 4

WORK=fuzz/out/$FORMAT
CRASHES=fuzz/out/$FORMAT-failures
mkdir -p "$WORK" "$CRASHES" "fuzz/corpus/$FORMAT"
status=0
ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$BUILD/fuzz/fuzz_$FORMAT" -max_total_time="$TIME" -print_final_stats=1 -rss_limit_mb=2048 \
    -timeout=10 -artifact_prefix="$CRASHES/" "$@" "$WORK" "fuzz/seeds/$FORMAT" || status=$?

found=0
for f in "$CRASHES"/*; do
    [ -f "$f" ] || continue
    cp "$f" "fuzz/corpus/$FORMAT/"
    found=$((found + 1))
done
if [ "$found" -gt 0 ]; then
    echo "$found failing input(s) copied into fuzz/corpus/$FORMAT"
fi
exit $status
