#!/usr/bin/env bash
# Runs `make test` with two busy processes beside it, as a loaded machine would, and says whether it
# passed; with a number, that many times in a row, stopping at the first failure.
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1}

yes >/dev/null &
busy1=$!
yes >/dev/null &
busy2=$!
trap 'kill $busy1 $busy2 2>/dev/null' EXIT

for run in $(seq 1 "$runs"); do
  if make test >"test-under-load-$run.log" 2>&1; then
    echo "run $run of $runs: passed"
    rm -f "test-under-load-$run.log"
  else
    echo "run $run of $runs: failed, see test-under-load-$run.log"
    exit 1
  fi
done
