#!/bin/sh
# Runs every benchmark of the release build (make bench builds it first).
set -e
bin="$(dirname "$0")/../build/release/bin"
for bench in physics_bench; do
  if [ -x "$bin/$bench" ]; then
    "$bin/$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
  else
    echo "$bench: not built (configure with the release preset)" >&2
    exit 1
  fi
done
