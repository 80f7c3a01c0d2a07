#!/usr/bin/env bash
# Shows that no input makes the program take memory without bound: the peak
# resident set size of a QUIET run stays under 8 MiB on
#
#   - a game file of one 50 MB line (the run stops at its first line: a line
#     longer than 4,096 characters is an error stop),
#   - a game file whose first player's name is 5 MB long (stopped the same
#     way, at line 3),
#   - a sound game beside a 250 MB WINNERS.ORB without a carriage return
#     (one number line, of which only its number is kept), and beside one of
#     a number line and a 250 MB name line (longer than every player's name,
#     so skipped unheld).
#
# It builds the program (Release) and measures each run with /usr/bin/time -v
# (Debian package `time`, installed when missing); the scratch files go on
# /dev/shm when there is one, else under TMPDIR (BENCH_DIR chooses). Exits 1
# when a bound is broken or a run ends otherwise than expected.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build-bench}

if [ ! -x /usr/bin/time ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q time
fi
# The "bench" preset, built at -O2 as bench/run-whole.sh builds it.
cmake --preset bench -B "$build" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build "$build" --target of-stats >/dev/null
program="$root/$build/of-stats"

base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
base=${BENCH_DIR:-$base}
work=$(mktemp -d "$base/of-stats-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A sound game file of 123 CR LF lines: code 1 (active), six slots, 42
# countries shared by slots 1 and 2; the first slot's name is $1.
game_file() {
  local name=$1
  printf '1\r\n0\r\n'
  printf '%s\r\nY\r\n14000\r\n0\r\n0\r\n0\r\n' "$name"
  printf 'Second Player\r\nY\r\n14000\r\n0\r\n0\r\n0\r\n'
  for _ in 3 4 5 6; do printf 'NONE\r\nF\r\n0\r\n0\r\n0\r\n0\r\n'; done
  printf '5\r\n'
  for country in $(seq 1 42); do printf '3\r\n%d\r\n' $((country % 2 + 1)); done
}

status=0
# measure TITLE EXPECTED_EXIT DIR
measure() {
  local title=$1 expected=$2 dir=$3 code=0 kib
  (cd "$dir" && /usr/bin/time -v "$program" QUIET >/dev/null 2>"$work/time.log") || code=$?
  kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.log")
  local verdict=ok
  if [ "$code" != "$expected" ]; then verdict="exit $code, not $expected"; status=1; fi
  if [ "$kib" -ge 8192 ]; then verdict="over 8 MiB"; status=1; fi
  printf '| %s | %s | %s KiB | %s |\n' "$title" "$code" "$kib" "$verdict"
}

echo "| input | exit status | peak RSS | verdict |"
echo "|---|---|---|---|"

mkdir "$work/long-line" && : >"$work/long-line/ORB.EXE"
head -c 50000000 /dev/zero | tr '\0' '7' >"$work/long-line/ORB01.DAT"
measure "ORB01.DAT of one 50 MB line" 1 "$work/long-line"
rm -rf "$work/long-line"

mkdir "$work/long-name" && : >"$work/long-name/ORB.EXE"
game_file "$(head -c 5000000 /dev/zero | tr '\0' 'N')" >"$work/long-name/ORB01.DAT"
measure "a player name of 5 MB" 1 "$work/long-name"
rm -rf "$work/long-name"

mkdir "$work/big-winners" && : >"$work/big-winners/ORB.EXE"
game_file "First Player" >"$work/big-winners/ORB01.DAT"
head -c 250000000 /dev/zero | tr '\0' '7' >"$work/big-winners/WINNERS.ORB"
measure "WINNERS.ORB of 250 MB without a carriage return (one number line)" 0 "$work/big-winners"
{ printf '1\r\n'; head -c 250000000 /dev/zero | tr '\0' 'W'; } >"$work/big-winners/WINNERS.ORB"
measure "WINNERS.ORB of a number line and a 250 MB name line" 0 "$work/big-winners"

exit $status
