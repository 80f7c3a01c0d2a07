# Sourced by the benchmark scripts, from the checkout's root with $build
# set to the build folder.

# Builds the targets named (of-stats, of-stats-bench) as shipped, Release
# at -O2, in $build.
bench_build() {
  cmake --preset bench -B "$build" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
  cmake --build "$build" --target "$@" >/dev/null
}

# The folder for scratch directories on a memory file system
# (BENCH_TMPFS_DIR, default /dev/shm), or TMPDIR where there is none.
bench_memory_base() {
  local base=${BENCH_TMPFS_DIR:-/dev/shm}
  [ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
  echo "$base"
}
