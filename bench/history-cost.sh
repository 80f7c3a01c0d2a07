#!/usr/bin/env bash
# Measures what keeping a history costs a whole run: `of-stats QUIET
# --history FILE` on the worst-case game directory (50 game files, 300
# players, a WINNERS.ORB of 100,000 pairs) with a full history (30 runs in
# every player's series, the news of 50 runs kept) against `of-stats QUIET` on the
# same directory: at most 1.3 times its wall time, and a peak memory
# (maximum resident set size) under 8 MiB.
#
# The full history is made by 51 runs, each with the players' ranks turned
# round in WINNERS.ORB so that every run moves players in the Players table
# (and so has news). bench/outputs-cost.sh times every output beside it.
# Timed with hyperfine (side by side, nine rounds of 30 runs each, the
# median of the rounds' ratios) on a memory file system (BENCH_TMPFS_DIR,
# default /dev/shm); the peak memory with /usr/bin/time -v. Exits 1 when a
# target is missed.
#
#   bench/history-cost.sh
#
# BENCH_BUILD_DIR names the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build-bench}
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done
source bench/common.sh
bench_build of-stats of-stats-bench
program="$root/$build/of-stats"

base=$(bench_memory_base)
work=$(mktemp -d "$base/of-stats-history-XXXXXX")
trap 'rm -rf "$work"' EXIT
game="$work/game"
mkdir "$game"
"$build/of-stats-bench" --make-worst-case "$game" 100000

# WINNERS.ORB with the ranks of its last 300 pairs (the players') turned
# round by `turn` places, its time set back so that no run waits for it.
turn_ranks() {
  python3 - "$game/WINNERS.ORB" "$1" <<'PY'
import sys
path, turn = sys.argv[1], int(sys.argv[2])
lines = open(path, "rb").read().split(b"\r\n")
tail = len(lines) - 1 - 600
numbers = [str(100 + (k * 7 + turn * 13) % 300).encode() for k in range(300)]
for k in range(300):
    lines[tail + 2 * k] = numbers[k]
open(path, "wb").write(b"\r\n".join(lines))
PY
  touch -d '-1 hour' "$game/WINNERS.ORB"
}
touch -d '-1 hour' "$game"/*
for run in $(seq 0 50); do
  turn_ranks "$run"
  (cd "$game" && "$program" QUIET --history runs.json)
done
python3 - "$game/runs.json" <<'PY'
import json, sys
history = json.load(open(sys.argv[1]))
runs, news = len(history["runs"]), len(history["news"])
changes = sum(len(entry[4]) for entry in history["news"])
series = {len(s[1].split(" ")) for s in history["series"]}
print(f"the history: {runs} runs, {news} news entries of {changes} changes, "
      f"{len(history['series'])} players with series of {series} runs, "
      f"{len(open(sys.argv[1], 'rb').read())} bytes")
assert runs == 30 and news == 50 and len(history["series"]) == 300 and series == {30}
PY

cd "$game"
jsons=()
for round in 1 2 3 4 5 6 7 8 9; do
  jsons+=("$(mktemp "$work/hyperfine-XXXXXX")")
  hyperfine -N -w 3 -r 30 --export-json "${jsons[-1]}" \
    "$program QUIET --history runs.json" "$program QUIET" >/dev/null 2>&1
done
read -r with without ratio < <(python3 - "${jsons[@]}" <<'PY'
import json, statistics, sys
rounds = [[r["median"] for r in json.load(open(p))["results"]] for p in sys.argv[1:]]
print("%.6f %.6f %.2f" % (statistics.median(r[0] for r in rounds),
                          statistics.median(r[1] for r in rounds),
                          statistics.median(r[0] / r[1] for r in rounds)))
PY
)
/usr/bin/time -v -o "$work/time.log" "$program" QUIET --history runs.json
rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.log")
/usr/bin/time -v -o "$work/time-plain.log" "$program" QUIET
plain_rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time-plain.log")
printf '  with --history %.4f s, without %.4f s: %sx; peak RSS %d KiB (without: %d KiB)\n' \
  "$with" "$without" "$ratio" "$rss" "$plain_rss"
missed=0
if awk "BEGIN { exit !($ratio <= 1.3) }"; then echo "  target met:    at most 1.3x ($ratio x)"
else echo "  TARGET MISSED: at most 1.3x ($ratio x)"; missed=1; fi
if [ "$rss" -lt 8192 ]; then echo "  target met:    peak memory under 8 MiB ($rss KiB)"
else echo "  TARGET MISSED: peak memory under 8 MiB ($rss KiB)"; missed=1; fi
exit $missed
