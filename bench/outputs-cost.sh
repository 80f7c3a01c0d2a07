#!/usr/bin/env bash
# Measures what the published outputs cost a whole run: on the worst-case
# game directory (50 game files, 300 players) with a full history (30 runs
# in every player's series, the news of 50 runs), at 100,000 and 1,000,000
# pairs in WINNERS.ORB, QUIET runs
#
#   plain     of-stats QUIET
#   history   of-stats QUIET --history runs.json
#   every     of-stats QUIET --html page.html --json data.json
#             --history runs.json --feed feed.xml --news news.txt
#
# timed side by side with ../shared/perf/runner.c (interleaved, rounds of
# runs, the median of the rounds' ratios to the plain run), with each
# command's peak memory (maximum resident set size) and the bytes of each
# output. The targets: `history` at most 1.2 times the plain run, `every`
# at most 1.5 times, peak memory under 8 MiB. Exits 1 when one is missed.
#
# The full history is made by 51 runs, each with players' ranks turned
# round in WINNERS.ORB, so that every run after the first has news and
# moves players in the Players table: with "some" ranks a tenth of the
# players a run (about 15 changes in each run's news; the targets hold for
# this one), and once, at the first size, with "every" rank (the largest
# news a run of this directory gives, some 320 changes a run; its times
# are shown, and only its memory is held to the target; BENCH_EVERY_RANK=0
# leaves it out). The game directory is on a memory
# file system (BENCH_TMPFS_DIR, default /dev/shm).
#
#   bench/outputs-cost.sh [PAIRS...]      (default: 100000 1000000)
#
# BENCH_BUILD_DIR names the build folder (default build-bench), BENCH_ROUNDS
# and BENCH_RUNS the runner's rounds (default 9) and runs of each command a
# round (default 20), BENCH_CPUS the processors to pin to (taskset list;
# default the first 4 the script may use), BENCH_RUNNER_DIR where the
# runner's source is (default ../shared/perf beside the checkout).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build-bench}
rounds=${BENCH_ROUNDS:-9}
runs=${BENCH_RUNS:-20}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
runner_dir=${BENCH_RUNNER_DIR:-$root/../shared/perf}
[ -f "$runner_dir/runner.c" ] || runner_dir=/work/shared/perf
[ -f "$runner_dir/runner.c" ] || { echo "no runner.c (set BENCH_RUNNER_DIR)" >&2; exit 1; }
if [ -z "${BENCH_CPUS:-}" ]; then
  BENCH_CPUS=$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:4])))')
fi

source bench/common.sh
bench_build of-stats of-stats-bench
program="$root/$build/of-stats"

base=$(bench_memory_base)
work=$(mktemp -d "$base/of-stats-outputs-XXXXXX")
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/runner" "$runner_dir/runner.c"

every="--html page.html --json data.json --history runs.json --feed feed.xml --news news.txt"
missed=0
# One table's rows: the history made by `kind` on a worst case of `pairs`.
measure() {
  local pairs=$1 kind=$2
  local game="$work/game-$pairs-$kind"
  mkdir "$game"
  "$build/of-stats-bench" --make-worst-case "$game" "$pairs"
  touch -d '-1 hour' "$game"/*
  for run in $(seq 0 50); do
    # WINNERS.ORB with the ranks of its last 300 pairs (the players')
    # turned: "every" turns each player's rank round by 13 places a run,
    # "some" those of a tenth of the players, each tenth in its turn. Its
    # time is set back so that no run waits for it.
    python3 - "$game/WINNERS.ORB" "$run" "$kind" <<'PY'
import sys
path, turn, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
data = open(path, "rb").read()
ending = b"\r\n" if b"\r\n" in data[:64] else b"\n"
lines = data.split(ending)
tail = len(lines) - 1 - 600
for k in range(300):
    group = k % 30
    turns = turn if kind == "every" else (turn - group) // 30 + 1 if turn >= group else 0
    lines[tail + 2 * k] = str(100 + (k * 7 + turns * 13) % 300).encode()
open(path, "wb").write(ending.join(lines))
PY
    touch -d '-1 hour' "$game/WINNERS.ORB"
    (cd "$game" && "$program" QUIET $every)
  done
  python3 - "$game/runs.json" "$pairs" "$kind" <<'PY'
import json, sys
history = json.load(open(sys.argv[1]))
runs, news = len(history["runs"]), len(history["news"])
series = {len(s[1].split(" ")) for s in history["series"]}
assert runs == 30 and news == 50 and len(history["series"]) == 300 and series == {30}, \
    (runs, news, len(history["series"]), series)
print("# %s pairs, %s ranks changed a run: %d changes in the news;" % (
    sys.argv[2], sys.argv[3], sum(len(entry[4]) for entry in history["news"])), end="")
PY
  for file in runs.json page.html data.json feed.xml news.txt; do
    printf ' %s %d KB' "$file" $(($(stat -c %s "$game/$file") / 1000))
  done
  echo
  local out
  out=$(taskset -c "$BENCH_CPUS" "$work/runner" -r "$rounds" -k "$runs" -d "$game" \
    "plain=$program QUIET" "history=$program QUIET --history runs.json" \
    "every=$program QUIET $every")
  # The runner's lines: LABEL median ratio min q1 q3 max rss cpu.
  while read -r label median ratio rss; do
    printf '%-8s %-6s %-8s %10s %8s %10s\n' "$pairs" "$kind" "$label" "$median" "${ratio}x" "$rss"
    case "$label" in
      history) limit=1.2 ;;
      every) limit=1.5 ;;
      *) limit="" ;;
    esac
    if [ "$kind" = some ] && [ -n "$limit" ] && ! awk "BEGIN { exit !($ratio <= $limit) }"; then
      echo "  TARGET MISSED: $label at most ${limit}x the plain run at $pairs pairs (${ratio}x)"
      missed=1
    fi
    if [ "$rss" -ge 8192 ]; then
      echo "  TARGET MISSED: $label's peak memory under 8 MiB at $pairs pairs ($rss KiB)"
      missed=1
    fi
  done < <(python3 - "$out" <<'PY'
import re, sys
for line in sys.argv[1].splitlines():
    words = line.split()
    if not words or words[0] not in ("plain", "history", "every"):
        continue
    numbers = re.findall(r"[0-9]+(?:\.[0-9]+)?", line)
    print(words[0], *numbers[:2], numbers[-2])
PY
  )
}

printf '%-8s %-6s %-8s %10s %8s %10s\n' pairs ranks run "median ms" ratio "peak KiB"
for pairs in "${sizes[@]}"; do measure "$pairs" some; done
[ "${BENCH_EVERY_RANK:-1}" = 0 ] || measure "${sizes[0]}" every
exit $missed
