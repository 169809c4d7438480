#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for a bounded time: run.sh BUILD_DIR SECONDS TARGET...
# New inputs go to BUILD_DIR/corpus/<target> (the seeds in tests/fuzz/corpus stay as they are);
# a crash is written to BUILD_DIR/crashes/<target>/ and ends the run with a non-zero status.
set -uo pipefail
build=$1
seconds=$2
shift 2
here="$(cd "$(dirname "$0")" && pwd)"
status=0
for target in "$@"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  dict=()
  [ -f "$here/$target.dict" ] && dict=(-dict="$here/$target.dict")
  log="$build/fuzz-$target.log"
  "$build/bin/fuzz_$target" "$corpus" "$here/corpus/$target" "${dict[@]}" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$crashes/" >"$log" 2>&1
  code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$code" -eq 0 ]; then
    echo "fuzz $target: ${runs:-0} runs in ${seconds}s, nothing found"
  else
    status=1
    echo "fuzz $target: FAILED after ${runs:-?} runs (exit $code); log $log"
    grep -m 3 -E "ERROR|runtime error|round trip|Test unit written" "$log" | sed 's/^/  /'
    echo "  keep the input as tests/fuzz/crashes/$target/<name> once the fault is fixed"
  fi
done
exit $status
