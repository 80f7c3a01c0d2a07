#!/usr/bin/env bash
# Times QUIET runs on the worst case (all 50 game files, 300 players, a
# WINNERS.ORB that names them only in its last pairs) at 100,000, 1,000,000
# and 10,000,000 pairs against the two things a run is measured by:
#
#   cat     cat ORB??.DAT WINNERS.ORB: the files read once;
#   floor   ../shared/perf/durable_floor.c: the files read once, then a
#           report as long as the program's own (OF-STATS of the same
#           directory) written beside its target, synced and renamed over
#           it, which is what a run must do at the least;
#
# on a memory file system (BENCH_TMPFS_DIR, default /dev/shm) and on the
# disk (BENCH_DISK_DIR, default the build folder; the files read from the
# warm page cache, the report written through to the disk's file system),
# on each set of processors asked for (taskset). The three commands are
# timed interleaved with ../shared/perf/runner.c (rounds of runs of each;
# a ratio is the median over the rounds of the program's median in the
# round over the other command's). It prints one table a set of
# processors:
#
#   rows "tmpfs: x cat", "tmpfs: x floor", "ext4: x cat", "ext4: x floor"
#   (named by the file systems' types), each place's medians in ms and the
#   program's peak memory (maximum resident set size); columns the sizes.
#
# The targets, on 4 processors: on the memory file system at most the cat
# time at every size; on the disk at most 1.3 times the floor at 100,000
# pairs, 1.1 times at 1,000,000 and 0.8 times at 10,000,000. Exits 1 when one
# is missed.
#
#   bench/floor-table.sh
#
# BENCH_CPU_SETS lists the sets of processors, as taskset lists separated by
# blanks (default: the first 4 and the first 2 the script may use, "a,b,c,d
# a,b"), BENCH_SIZES the pairs (default "100000 1000000 10000000"),
# BENCH_ON "tmpfs disk" or one of them, BENCH_ROUNDS and BENCH_RUNS the
# runner's rounds (default 7) and runs of each command a round (default 5),
# BENCH_BUILD_DIR the build folder (default build-bench), BENCH_PROGRAM the
# program timed (default the one built there), BENCH_RUNNER_DIR where
# runner.c and durable_floor.c are (default ../shared/perf beside the
# checkout).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build-bench}
rounds=${BENCH_ROUNDS:-7}
runs=${BENCH_RUNS:-5}
read -r -a sizes <<<"${BENCH_SIZES:-100000 1000000 10000000}"
read -r -a where <<<"${BENCH_ON:-tmpfs disk}"
runner_dir=${BENCH_RUNNER_DIR:-$root/../shared/perf}
[ -f "$runner_dir/runner.c" ] || runner_dir=/work/shared/perf
for source in runner.c durable_floor.c; do
  [ -f "$runner_dir/$source" ] || { echo "no $source (set BENCH_RUNNER_DIR)" >&2; exit 2; }
done
if [ -z "${BENCH_CPU_SETS:-}" ]; then
  BENCH_CPU_SETS=$(python3 -c '
import os
allowed = sorted(os.sched_getaffinity(0))
print(" ".join(",".join(map(str, allowed[:n])) for n in (4, 2) if n <= len(allowed)))')
fi
read -r -a cpu_sets <<<"$BENCH_CPU_SETS"
# The number of processors in a taskset list such as "4-7" or "0,2".
count_of() {
  python3 -c '
import sys
n = 0
for item in sys.argv[1].split(","):
    low, _, high = item.partition("-")
    n += int(high or low) - int(low) + 1
print(n)' "$1"
}

source bench/common.sh
bench_build of-stats of-stats-bench
program=${BENCH_PROGRAM:-$root/$build/of-stats}

# Every directory the script makes is removed on its way out.
works=()
trap 'rm -rf "${works[@]}"' EXIT
tools=$(mktemp -d "${TMPDIR:-/tmp}/of-stats-floor-tools-XXXXXX")
works+=("$tools")
gcc -O2 -o "$tools/runner" "$runner_dir/runner.c"
gcc -O2 -o "$tools/durable_floor" "$runner_dir/durable_floor.c"

# The places, each with its file system's type, and a worst case of each
# size made in each (made once, copied to the others).
places=() types=()
for name in "${where[@]}"; do
  case "$name" in
    tmpfs) dir=${BENCH_TMPFS_DIR:-/dev/shm} ;;
    disk) dir=${BENCH_DISK_DIR:-$root/$build} ;;
    *) echo "BENCH_ON: tmpfs, disk or both of them, not $name" >&2; exit 2 ;;
  esac
  [ -d "$dir" ] && [ -w "$dir" ] || { echo "cannot write in $dir ($name)" >&2; exit 2; }
  at=$(mktemp -d "$dir/of-stats-floor-XXXXXX")
  works+=("$at")
  places+=("$at")
  types+=("$(df --output=fstype "$at" | tail -n 1)")
done
for pairs in "${sizes[@]}"; do
  first=${places[0]}/worst-$pairs
  mkdir "$first"
  "$build/of-stats-bench" --make-worst-case "$first" "$pairs" >/dev/null
  for at in "${places[@]:1}"; do cp -r "$first" "$at/worst-$pairs"; done
  for at in "${places[@]}"; do
    # Old enough that no run waits for the files to settle; one run for
    # the report's size, and the page cache warm.
    touch -d '-1 hour' "$at/worst-$pairs"/*
    (cd "$at/worst-$pairs" && "$program" QUIET && cat ORB??.DAT WINNERS.ORB >/dev/null)
  done
done

missed=0
# measure CPUS PLACE PAIRS: one line "cat_ms floor_ms program_ms x_cat
# x_floor peak_KiB".
measure() {
  local cpus=$1 dir=$2/worst-$3 raw
  raw=$(mktemp "$tools/raw-XXXXXX")
  local bytes
  bytes=$(stat -c %s "$dir/OF-STATS")
  taskset -c "$cpus" "$tools/runner" -r "$rounds" -k "$runs" -d "$dir" -o "$raw" \
    "cat=cat GLOB:ORB??.DAT WINNERS.ORB" \
    "floor=$tools/durable_floor FLOOR-OUT $bytes GLOB:ORB??.DAT WINNERS.ORB" \
    "program=$program QUIET" >"$raw.out"
  # The raw lines: round, run, label, wall seconds, cpu seconds; the
  # runner's own lines end with the peak RSS and the cpu time.
  python3 - "$raw" "$raw.out" <<'PY'
import collections, statistics, sys
runs = collections.defaultdict(list)
for line in open(sys.argv[1]):
    round_, _, label, wall, _ = line.split("\t")
    runs[(int(round_), label)].append(float(wall))
rounds = sorted({r for r, _ in runs})
def median(label):
    return statistics.median(w for (r, l), ws in runs.items() if l == label for w in ws) * 1000
def ratio(over):
    return statistics.median(statistics.median(runs[(r, "program")]) /
                             statistics.median(runs[(r, over)]) for r in rounds)
rss = next(line.split()[-2] for line in open(sys.argv[2]) if line.startswith("program "))
print("%.3f %.3f %.3f %.2f %.2f %s" % (median("cat"), median("floor"), median("program"),
                                        ratio("cat"), ratio("floor"), rss))
PY
}

label_of() {
  case $1 in
    100000) echo 100k ;; 1000000) echo 1M ;; 10000000) echo 10M ;; *) echo "$1" ;;
  esac
}
echo "$program ($(git rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo "of-stats QUIET on the worst case; runner -r $rounds -k $runs; $(date -u '+%Y-%m-%d %H:%M UTC')," \
  "load $(cut -d ' ' -f 1-3 /proc/loadavg)"
for cpus in "${cpu_sets[@]}"; do
  count=$(count_of "$cpus")
  declare -A cell=()
  for p in "${!places[@]}"; do
    for pairs in "${sizes[@]}"; do
      # Taken whole first, so that a failed measurement stops the script.
      line=$(measure "$cpus" "${places[$p]}" "$pairs")
      read -r c f m xc xf rss <<<"$line"
      cell[$p,$pairs,cat]=$xc cell[$p,$pairs,floor]=$xf
      cell[$p,$pairs,ms]="$m/$c/$f" cell[$p,$pairs,rss]=$rss
      limit="" over=""
      if [ "$count" = 4 ] && [ "${types[$p]}" = tmpfs ]; then
        limit=1.0 over=cat
      elif [ "$count" = 4 ] && [ "${types[$p]}" != tmpfs ]; then
        over=floor
        case "$pairs" in 100000) limit=1.3 ;; 1000000) limit=1.1 ;; 10000000) limit=0.8 ;; esac
      fi
      if [ -n "$limit" ] && ! awk "BEGIN { exit !(${cell[$p,$pairs,$over]} <= $limit) }"; then
        cell[$p,$pairs,$over]="${cell[$p,$pairs,$over]}!"
        missed=1
      fi
    done
  done
  echo
  echo "== $count processors (taskset -c $cpus)"
  printf '%-28s' ""
  for pairs in "${sizes[@]}"; do printf ' %22s' "$(label_of "$pairs")"; done
  echo
  for p in "${!places[@]}"; do
    for over in cat floor; do
      printf '%-28s' "${types[$p]}: × $over"
      for pairs in "${sizes[@]}"; do printf ' %22s' "${cell[$p,$pairs,$over]}"; done
      echo
    done
  done
  for p in "${!places[@]}"; do
    printf '%-28s' "${types[$p]}: ms program/cat/floor"
    for pairs in "${sizes[@]}"; do printf ' %22s' "${cell[$p,$pairs,ms]}"; done
    echo
    printf '%-28s' "${types[$p]}: peak RSS KiB"
    for pairs in "${sizes[@]}"; do printf ' %22s' "${cell[$p,$pairs,rss]}"; done
    echo
  done
  unset cell
done
echo
echo "(! marks a target missed: on 4 processors, tmpfs at most 1.0× cat; the disk at most"
echo " 1.3× / 1.1× / 0.8× the floor at 100k / 1M / 10M pairs)"
exit $missed
