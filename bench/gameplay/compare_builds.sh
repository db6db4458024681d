#!/usr/bin/env bash
# Compares the windowed gameplay frame (20 enemies, BM_WindowFrameByQuality)
# of two builds of bench_gameplay_window on this machine, the two taken in
# turn so that the load of a shared machine falls on both alike, and prints
# each one's mean frame and the ratio new / reference per graphics level.
#
#   bench/gameplay/compare_builds.sh REFERENCE_BENCH NEW_BENCH [ROUNDS] [LEVEL...]
#
# For example, against a build of main in a scratch worktree:
#   git worktree add --detach /tmp/ref main && cmake -S /tmp/ref -B /tmp/ref/build -G Ninja \
#     -DCMAKE_BUILD_TYPE=Release && cmake --build /tmp/ref/build --target bench_gameplay_window
#   bench/gameplay/compare_builds.sh /tmp/ref/build/bench/gameplay/bench_gameplay_window \
#     build/bench/gameplay/bench_gameplay_window 3 1 2 3
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 REFERENCE_BENCH NEW_BENCH [ROUNDS] [LEVEL...]" >&2
  exit 2
fi
ref=$1
new=$2
rounds=${3:-3}
shift 2
[ $# -gt 0 ] && shift
levels=("$@")
[ ${#levels[@]} -eq 0 ] && levels=(1 2 3)
for bin in "$ref" "$new"; do
  if [ ! -x "$bin" ]; then
    echo "$0: $bin is not an executable benchmark" >&2
    exit 2
  fi
done

# The mean frame in milliseconds of one run at one level. A run that could
# not start (xvfb-run -a can lose a race for a display number to another
# program on a shared machine) is tried again, up to three times.
frame() {
  local out
  for _ in 1 2 3; do
    out=$("$1" --benchmark_filter="BM_WindowFrameByQuality/quality:$2/" --benchmark_format=json 2>/dev/null |
      python3 -c 'import json,sys
try:
    b = json.load(sys.stdin)["benchmarks"]
    print(b[0]["real_time"] if b and "error_occurred" not in b[0] else "")
except ValueError:
    print("")') || true
    if [ -n "$out" ]; then
      echo "$out"
      return
    fi
  done
  echo "$0: $1 failed three times at level $2" >&2
  exit 1
}

printf '%-6s %14s %14s %8s\n' level reference_ms new_ms ratio
for level in "${levels[@]}"; do
  sum_ref=0 sum_new=0
  for ((i = 0; i < rounds; ++i)); do
    r=$(frame "$ref" "$level")
    n=$(frame "$new" "$level")
    sum_ref=$(python3 -c "print($sum_ref + $r)")
    sum_new=$(python3 -c "print($sum_new + $n)")
  done
  python3 -c "r=$sum_ref/$rounds; n=$sum_new/$rounds; print('%-6s %14.1f %14.1f %8.2f' % ('$level', r, n, n / r))"
done
