#!/bin/sh
# Walks the window at random for the given number of seconds, with fresh seeds, in several
# processes at once, under the sanitizer build (build-test, or VISTREL_WALK_BUILD). Prints
# every failing seed with the steps that replay it, then the seeds and steps walked.
#
#   tests/walk.sh SECONDS [PROCESSES] [STEPS PER WALK]
set -eu

if [ "${1:-}" = "--worker" ]; then
    # One process's share: walks until the end time, seven kinds in turn.
    id=$2 end=$3 out=$4 bin=$5 steps=$6
    n=0
    while [ "$(date +%s)" -lt "$end" ]; do
        seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
        kind=$(( (n + id) % 7 ))
        log="$out/walk-$id-$n.log"
        if VISTREL_WALK_SEED="$kind:$seed" VISTREL_WALK_STEPS="$steps" "$bin" walk >"$log" 2>&1; then
            grep '^WALKED' "$log" >>"$out/walked-$id" || true
            rm -f "$log"
        elif grep -q '^WALKED' "$log" && grep -q 'LeakSanitizer has encountered a fatal error' "$log" \
            && ! grep -q -E 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error' "$log"; then
            # The walk ran through; the leak checker's own tracer failed at exit.
            grep '^WALKED' "$log" >>"$out/walked-$id"
            echo "$kind:$seed leak check not run" >>"$out/untracked-$id"
        else
            {
                echo "FAILED: VISTREL_WALK_SEED=$kind:$seed VISTREL_WALK_STEPS=$steps (log $log)"
                grep -m1 -E 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error|FAIL!' "$log" || true
                sed -n '/^WALK FAILED/,/^[^ ]/p' "$log"
            } >>"$out/failed-$id"
            echo "$kind:$seed failed" >>"$out/walked-$id"
        fi
        n=$((n + 1))
    done
    exit 0
fi

secs=${1:?usage: tests/walk.sh SECONDS [PROCESSES] [STEPS PER WALK]}
procs=${2:-3}
steps=${3:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VISTREL_WALK_BUILD:-$root/build-test}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVISTREL_SANITIZE=ON -DVISTREL_BENCH=OFF >/dev/null
cmake --build "$build" -j3 --target test_gui_randomwalk >/dev/null
out=$(mktemp -d /tmp/vistrel-walk.XXXXXX)
# A copy of its own, so that a rebuild meanwhile does not change the walk.
bin="$out/test_gui_randomwalk"
cp "$build/tests/test_gui_randomwalk" "$bin"
start=$(date +%s)
end=$((start + secs))

# The environment the suite gives its tests.
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8
export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

i=0
while [ $i -lt "$procs" ]; do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --worker $i $end "$out" "$bin" "$steps" &
    i=$((i + 1))
done
wait

cat "$out"/failed-* 2>/dev/null || true
walks=$(cat "$out"/walked-* 2>/dev/null | wc -l)
failed=$(cat "$out"/walked-* 2>/dev/null | grep -c failed || true)
total=$(cat "$out"/walked-* 2>/dev/null | awk '$1 == "WALKED" { s += $4 } END { print s + 0 }')
untracked=$(cat "$out"/untracked-* 2>/dev/null | wc -l)
echo "walks: $walks, failed: $failed, steps: $total, minutes: $(( ($(date +%s) - start) / 60 )) x $procs processes"
[ "$untracked" -eq 0 ] || echo "walks whose leak check failed to run (the leak checker's own fault): $untracked"
echo "seeds and steps: $out/walked-*"
[ "$failed" -eq 0 ]
