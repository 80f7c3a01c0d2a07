#!/usr/bin/env bash
# Measures whole runs of the program against the targets it is held to:
#
#   - `of-stats QUIET` on the worst-case game directory (all 50 game files,
#     300 distinct players, a WINNERS.ORB that names the players only in its
#     last 300 pairs) at 100,000, 1,000,000 and 10,000,000 pairs, and once at
#     10,000,000 pairs whose lines end with line feeds alone (one line),
#     against `cat` of the same files read once, on 4 and on 2 processors
#     (taskset): on the memory file system at most the cat time at every
#     size on 4 processors and 1.1 times it on 2; on the disk at most 1.1
#     times it at 1,000,000 pairs and the cat time at 10,000,000 on 4;
#   - its peak memory (maximum resident set size) stays under 4 MiB at every
#     size;
#   - a run without QUIET, which paces its progress to one item per clock
#     second, spends under 2 % of its wall time on the processor.
#
# It builds the program and the benchmark program (the "bench" preset:
# Release, the program linked as it is shipped), runs the in-process
# benchmarks, then times whole runs with /usr/bin/time -v (the Debian
# package `time`, installed when missing). The whole runs are timed with the
# game directory on a memory file system (BENCH_TMPFS_DIR, default /dev/shm)
# and on the disk (BENCH_DISK_DIR, default the build folder, which is where
# the repository is): the files are read from the page cache either way, but
# on the disk each run also writes its report through to the disk's file
# system. Exits 1 when a target is missed.
#
#   bench/run-whole.sh [--quick | --paced-worst-case] [--on tmpfs|disk|both]
#                      [--processors "4 2"]
#
#   (no option)      everything, on both file systems; the paced run is on
#                    the sample game (about 45 s)
#   --quick          without the in-process benchmarks and the paced run
#   --paced-worst-case
#                    the paced run on the worst case as well (50 + 300
#                    items: about 6 minutes)
#   --on WHERE       the whole QUIET runs on the memory file system, on the
#                    disk, or both (the default)
#   --processors N   the numbers of processors the whole QUIET runs are
#                    given, each in turn (the first N that the script may
#                    use; default "4 2")
#
# BENCH_BUILD_DIR names the build folder (default build-bench), BENCH_ROUNDS
# the rounds of each comparison with cat (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build-bench}
paced=sample
where=both
processor_counts="4 2"
rounds=${BENCH_ROUNDS:-9}
usage() {
  echo "usage: $0 [--quick | --paced-worst-case] [--on tmpfs|disk|both] [--processors \"4 2\"]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) paced=none ;;
    --paced-worst-case) paced=both ;;
    --on)
      case "${2:-}" in tmpfs | disk | both) where=$2 ;; *) usage ;; esac
      shift
      ;;
    --processors)
      [ -n "${2:-}" ] || usage
      processor_counts=$2
      shift
      ;;
    *) usage ;;
  esac
  shift
done
# The processors the script may use, and the first N of them as a taskset
# list.
mapfile -t allowed < <(python3 -c 'import os; print("\n".join(map(str, sorted(os.sched_getaffinity(0)))))')
first_processors() {
  local n=$1
  [ "$n" -le "${#allowed[@]}" ] || { echo "only ${#allowed[@]} processors to run on" >&2; exit 2; }
  local IFS=,
  echo "${allowed[*]:0:$n}"
}

if [ ! -x /usr/bin/time ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q time
fi

# GCC 12 at -O3 gives false -Wrestrict warnings inside std::string, so Release
# is built at -O2 (as RelWithDebInfo is, without the debug information).
cmake --preset bench -B "$build" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" --target of-stats of-stats-bench
program="$root/$build/of-stats"

# The places the whole runs are timed in, each named by its file system's
# type; the paced runs and the in-process benchmarks use the first.
places=()
tmpfs_dir=${BENCH_TMPFS_DIR:-/dev/shm}
disk_dir=${BENCH_DISK_DIR:-$root/$build}
if [ "$where" != disk ]; then
  if [ -d "$tmpfs_dir" ] && [ -w "$tmpfs_dir" ]; then
    places+=("$tmpfs_dir")
  else
    echo "no memory file system at $tmpfs_dir: the whole runs are timed on the disk only" >&2
    [ "$where" = tmpfs ] && where=disk
  fi
fi
[ "$where" != tmpfs ] && places+=("$disk_dir")
fs_type() { stat -f -c %T "$1"; }

work=$(mktemp -d "${places[0]}/of-stats-bench-XXXXXX")
works=("$work")
trap 'rm -rf "${works[@]}"' EXIT
base=${places[0]}

echo "== the program: $program"
echo "   shared libraries: $(ldd "$program" 2>/dev/null | awk '$1 !~ /^linux-vdso/ { printf "%s ", $1 }' || true)"
if [ "$paced" != none ]; then
  echo "== in-process benchmarks"
  TMPDIR="$base" "$build/of-stats-bench" --benchmark_min_time=0.2
fi

mkdir "$work/sample"
cp examples/sample-game/* "$work/sample/"

# Runs "$@" `batch` times under one /usr/bin/time -v and prints the wall,
# user and system seconds of one run (averaged over the batch) and the peak
# resident set size in KiB of the largest run.
batch=10
measure() {
  local report
  report=$(mktemp "$work/time-XXXXXX")
  /usr/bin/time -v -o "$report" bash -c 'for ((i = 0; i < $0; i++)); do "$@" >/dev/null; done' \
    "$batch" "$@"
  awk -v n="$batch" '
    /Elapsed \(wall clock\)/ { t = $NF; k = split(t, p, ":"); s = 0
                               for (i = 1; i <= k; i++) s = s * 60 + p[i]; wall = s }
    /User time/ { user = $NF } /System time/ { sys = $NF }
    /Maximum resident set size/ { rss = $NF }
    END { printf "%.4f %.4f %.4f %d\n", wall / n, user / n, sys / n, rss }' "$report"
}

# The wall seconds of one run of "$@": with hyperfine (installed when
# missing), the median of 100 runs after 10 warm-up runs, since a run takes
# a few milliseconds and /usr/bin/time counts whole milliseconds; otherwise
# the best of five batches of ten, by wall time.
if ! command -v hyperfine >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q hyperfine >/dev/null 2>&1 || true
fi
best_of() {
  local i line best=""
  if command -v hyperfine >/dev/null; then
    local json
    json=$(mktemp "$work/hyperfine-XXXXXX")
    local IFS=' '
    hyperfine -N -w 10 -r 100 --export-json "$json" "$*" >/dev/null 2>&1
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$json"
    return
  fi
  for i in 1 2 3 4 5; do
    line=$(measure "$@")
    if [ -z "$best" ] || awk -v a="$line" -v b="$best" 'BEGIN { split(a, x); split(b, y); exit !(x[1] < y[1]) }'; then
      best=$line
    fi
  done
  echo "$best"
}

# The program's and cat's wall seconds and their ratio, with the two timed
# side by side: on a shared machine the load drifts from second to second,
# so nine rounds each time 30 runs of one and then 30 of the other, and the
# medians over the rounds are taken (the ratio is the median of the rounds'
# ratios). Without hyperfine, best_of for each.
side_by_side() {  # side_by_side PROGRAM_COMMAND CAT_COMMAND
  if ! command -v hyperfine >/dev/null; then
    local a b
    read -r a _ < <(best_of $1)
    read -r b _ < <(best_of $2)
    echo "$a $b $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
    return
  fi
  local round jsons=()
  for ((round = 1; round <= rounds; round++)); do
    jsons+=("$(mktemp "$work/hyperfine-XXXXXX")")
    hyperfine -N -w 3 -r 30 --export-json "${jsons[-1]}" "$1" "$2" >/dev/null 2>&1
  done
  python3 - "${jsons[@]}" <<'PY'
import json, statistics, sys
rounds = [[r["median"] for r in json.load(open(p))["results"]] for p in sys.argv[1:]]
program = statistics.median(r[0] for r in rounds)
cat = statistics.median(r[1] for r in rounds)
ratio = statistics.median(r[0] / r[1] for r in rounds)
print("%.6f %.6f %.2f" % (program, cat, ratio))
PY
}

missed=0
verdict() {  # verdict TEXT CONDITION
  if awk "BEGIN { exit !($2) }"; then echo "  target met:    $1"; else echo "  TARGET MISSED: $1"; missed=1; fi
}

# worst_cases PLACE: the whole QUIET runs on worst-case directories made in
# PLACE, each on the numbers of processors asked for.
worst_cases() {
  local place=$1 type
  type=$(fs_type "$place")
  local at
  at=$(mktemp -d "$place/of-stats-bench-XXXXXX")
  works+=("$at")
  echo
  echo "== whole QUIET runs on the worst case (50 game files, 300 players) in $place ($type)"
  printf '  %-22s %4s %12s %10s %10s %7s %10s\n' "WINNERS.ORB" "cpus" "bytes" "of-stats" "cat" \
    "ratio" "peak RSS"
  local size pairs dir label run_wall cat_wall ratio single rss count cpus limit
  for size in 100000 1000000 10000000 10000000-lf; do
    pairs=${size%-lf}
    dir="$at/worst-$size"
    mkdir "$dir"
    if [ "$size" = "$pairs" ]; then
      "$build/of-stats-bench" --make-worst-case "$dir" "$pairs"
      label="$pairs pairs"
    else
      "$build/of-stats-bench" --make-worst-case "$dir" "$pairs" lf
      label="$pairs pairs, LF only"
    fi
    cd "$dir"
    for count in $processor_counts; do
      cpus=$(first_processors "$count")
      read -r run_wall cat_wall ratio < <(side_by_side "taskset -c $cpus $program QUIET" \
        "taskset -c $cpus cat $(echo ORB??.DAT) WINNERS.ORB")
      single=$(mktemp "$at/time-XXXXXX")
      /usr/bin/time -v -o "$single" taskset -c "$cpus" "$program" QUIET
      rss=$(awk '/Maximum resident set size/ { print $NF }' "$single")
      printf '  %-22s %4d %12d %8.4f s %8.4f s %6sx %6d KiB\n' "$label" "$count" \
        "$(wc -c <WINNERS.ORB)" "$run_wall" "$cat_wall" "$ratio" "$rss"
      # The speed targets: on 4 processors and on 2 on the memory file
      # system, on 4 on the disk at its two largest sizes.
      limit=""
      if [ "$type" = tmpfs ]; then
        case "$count" in 4) limit=1.0 ;; 2) limit=1.1 ;; esac
      elif [ "$count" = 4 ]; then
        case "$size" in 1000000) limit=1.1 ;; 10000000) limit=1.0 ;; esac
      fi
      if [ -n "$limit" ]; then
        verdict "$label, $count processors: at most ${limit}x the cat time ($ratio x)" \
          "$ratio <= $limit"
      fi
      verdict "$label, $count processors: peak memory under 4 MiB ($rss KiB)" "$rss < 4096"
    done
    cd "$root"
    rm -rf "$dir"
  done
}
for place in "${places[@]}"; do worst_cases "$place"; done

# One paced run: the share of its wall time spent on the processor. The
# wall time and peak memory come from /usr/bin/time -v; the processor time
# from the shell's `times`, which counts milliseconds where /usr/bin/time
# counts hundredths of a second.
paced_run() {  # paced_run DIRECTORY LABEL
  local dir=$1 label=$2 report cpu
  report=$(mktemp "$work/time-XXXXXX")
  echo
  echo "== a paced run (without QUIET) on the $label; this takes a while"
  cpu=$(cd "$dir" && bash -c '/usr/bin/time -v -o "$1" "$0" >/dev/null; times' "$program" "$report" |
        awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); print u[1] * 60 + u[2], s[1] * 60 + s[2] }')
  read -r user sys <<<"$cpu"
  read -r wall rss < <(awk '
    /Elapsed \(wall clock\)/ { t = $NF; k = split(t, p, ":"); s = 0
                               for (i = 1; i <= k; i++) s = s * 60 + p[i]; wall = s }
    /Maximum resident set size/ { rss = $NF }
    END { print wall, rss }' "$report")
  share=$(awk -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", 100 * (u + s) / w }')
  printf '  %.2f s wall, user %.3f s, system %.3f s: %s %% on the processor; peak %d KiB\n' \
    "$wall" "$user" "$sys" "$share" "$rss"
  verdict "paced run under 2 % on the processor ($share %)" "$share < 2"
}
if [ "$paced" != none ]; then paced_run "$work/sample" "sample game"; fi
if [ "$paced" = both ]; then
  "$build/of-stats-bench" --make-worst-case "$work/worst-case"
  paced_run "$work/worst-case" "worst case"
fi

exit "$missed"
