# Sourced by .ci/run and .ci/cross: runs the steps of a CI script one after
# the other, every one even when an earlier one failed, timing each.
#
#   step NAME COMMAND...   runs COMMAND, prints its time, notes a failure
#   steps_summary          prints each step's time; returns 1 naming the
#                          failed steps when there are any
steps_failed=()
steps_times=()

step() {
  local name=$1 start=$SECONDS rc=0
  shift
  echo "== $name"
  "$@" || rc=$?
  local took=$((SECONDS - start))
  if [ "$rc" -eq 0 ]; then
    echo "== $name: done in $took s"
    steps_times+=("$(printf '%5d s  %s' "$took" "$name")")
  else
    echo "== $name: FAILED (exit $rc) after $took s" >&2
    steps_times+=("$(printf '%5d s  %s (FAILED)' "$took" "$name")")
    steps_failed+=("$name")
  fi
}

steps_summary() {
  echo "== time per step"
  printf '%s\n' "${steps_times[@]}"
  if [ ${#steps_failed[@]} -gt 0 ]; then
    printf 'failed: %s\n' "${steps_failed[@]}" >&2
    return 1
  fi
}
