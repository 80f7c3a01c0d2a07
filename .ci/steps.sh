# Sourced by .ci/run and .ci/cross: runs the steps of a CI script, every one
# even when an earlier one failed, timing each.
#
#   step NAME COMMAND...   runs COMMAND, prints its time, notes a failure
#   step_aside NAME COMMAND...
#                          starts COMMAND in the background, its output
#                          kept in build-logs/ (STEPS_LOG_DIR); the steps
#                          started so are independent of each other. With
#                          STEPS_AT_ONCE=N set, at most N run at a time: a
#                          step waits to start until one of them has ended
#   steps_join             waits for the steps started aside, then notes
#                          each one's time and failure as `step` does,
#                          showing the whole log of each that failed
#   steps_summary          prints each step's time; returns 1 naming the
#                          failed steps when there are any
steps_failed=()
steps_times=()
steps_aside=()
steps_log_dir=${STEPS_LOG_DIR:-build-logs}

# steps_note NAME TOOK RC: a step's time and outcome, in the summary.
steps_note() {
  local name=$1 took=$2 rc=$3
  if [ "$rc" -eq 0 ]; then
    echo "== $name: done in $took s"
    steps_times+=("$(printf '%5d s  %s' "$took" "$name")")
  else
    echo "== $name: FAILED (exit $rc) after $took s" >&2
    steps_times+=("$(printf '%5d s  %s (FAILED)' "$took" "$name")")
    steps_failed+=("$name")
  fi
}

step() {
  local name=$1 start=$SECONDS rc=0
  shift
  echo "== $name"
  "$@" || rc=$?
  steps_note "$name" $((SECONDS - start)) "$rc"
}

step_aside() {
  local name=$1
  shift
  if [ -n "${STEPS_AT_ONCE:-}" ]; then
    while [ "$(jobs -rp | wc -l)" -ge "$STEPS_AT_ONCE" ]; do wait -n || true; done
  fi
  mkdir -p "$steps_log_dir"
  local log
  log="$steps_log_dir/$(tr -cs 'A-Za-z0-9' - <<<"$name" | sed 's/^-*//; s/-*$//').log"
  echo "== $name: started aside (log: $log)"
  (
    start=$SECONDS rc=0
    "$@" >"$log" 2>&1 </dev/null || rc=$?
    echo "$rc $((SECONDS - start))" >"$log.status"
  ) &
  steps_aside+=("$!|$log|$name")
}

steps_join() {
  local entry pid log name rc took
  for entry in "${steps_aside[@]}"; do
    IFS='|' read -r pid log name <<<"$entry"
    wait "$pid"
    read -r rc took <"$log.status" || { rc=1 took=0; }
    if [ "$rc" -ne 0 ]; then
      echo "== $name: its log, $log:"
      cat "$log"
    fi
    steps_note "$name (aside; log: $log)" "$took" "$rc"
  done
  steps_aside=()
}

steps_summary() {
  echo "== time per step"
  printf '%s\n' "${steps_times[@]}"
  if [ ${#steps_failed[@]} -gt 0 ]; then
    printf 'failed: %s\n' "${steps_failed[@]}" >&2
    return 1
  fi
}
