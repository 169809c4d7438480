#!/bin/sh
# Builds the optimised programs, runs every benchmark and writes bench/RESULTS.md.
# Figures only: nothing here passes or fails on a time.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cores=$(nproc)
jobs=${JOBS:-$cores}
date=$(date -u +%Y-%m-%d)
load=$(cut -d' ' -f1-3 /proc/loadavg)
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
bin=build/release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
figures="$work/figures.tsv"
: >"$figures"
status=0

echo "== physics_bench"
"$bin/physics_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/physics.csv" --benchmark_out_format=csv || status=1
if [ -f "$work/physics.csv" ]; then
  awk -F, '$1 ~ /_median"$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name);
             printf "physics_bench %s: time per frame, median of 5\t%.3f %s\n", name, $3, $5 }' \
    "$work/physics.csv" | sed 's/ us$/ µs/' >>"$figures"
fi

echo "== track workload"
"$bin/track_workload" --runs 5 --results "$figures" || status=1

echo "== scene loads"
"$bin/scene_load_bench" --loads 9 --results "$figures" || status=1

echo "== shared leaderboard on redis"
if command -v redis-server >/dev/null 2>&1; then
  "$bin/redis_board_bench" --devices 1000000 --results "$figures" || status=1
else
  printf 'redis board of 1000000 devices\tnot measured: redis-server is missing\n' >>"$figures"
fi

echo "== kestrel start-up and memory"
data="$work/data"
mkdir -p "$data"
"$bin/process_bench" --runs 9 --no-memory \
  --label "kestrel --headless --frames 1: start to first frame (the whole run)" \
  --results "$figures" -- "$bin/kestrel" --headless --frames 1 --quiet --data-dir "$data" || status=1

# The level run: Level1 when the game has it, else the first scene of the list.
scene=""
if [ -f content/scenes/Level1.json ]; then
  if grep -q '"Level1"' content/scenes/index.json; then scene=Level1; else scene="$root/content/scenes/Level1.json"; fi
fi
shown=${scene:+Level1}
shown=${shown:-first scene}
set -- --frames 300 --data-dir "$data"
[ -n "$scene" ] && set -- --scene "$scene" "$@"
"$bin/process_bench" --runs 3 --no-time --label "kestrel headless, $shown, 300 frames" \
  --results "$figures" -- "$bin/kestrel" --headless --quiet "$@" || status=1
# Songs: a headless run makes no song sample; a capture (--wav) makes them as they play.
songs="$work/songs.tsv"
: >"$songs"
set -- --frames 300 --data-dir "$data"
[ -n "$scene" ] && set -- --scene "$scene" "$@"
"$bin/process_bench" --runs 5 --no-time --memory-median --label "kestrel headless, $shown, 300 frames" \
  --results "$songs" -- "$bin/kestrel" --headless --quiet "$@" || status=1
"$bin/process_bench" --runs 5 --no-time --memory-median \
  --label "kestrel headless, $shown, 300 frames, mix written with --wav" \
  --results "$songs" -- "$bin/kestrel" --headless --quiet --wav "$work/mix.wav" "$@" || status=1

echo "== music sync"
sync="$work/sync.tsv"
: >"$sync"
"$bin/music_sync_bench" --results "$sync" || status=1

# Software drawing under Xvfb is slow: fewer frames, one run.
# In a window on the virtual display's software GL driver, the level playing itself at the
# default quality; frame times by the program's own frame clock (--frame-stats).
window="$work/window.tsv"
: >"$window"
window_runs=${WINDOW_RUNS:-3}
if command -v xvfb-run >/dev/null 2>&1; then
  set -- --frames 300 --no-vsync --autopilot --data-dir "$data"
  [ -n "$scene" ] && set -- --scene "$scene" "$@"
  for size in 540x960 1280x720; do
    w=${size%x*}
    h=${size#*x}
    : >"$work/medians"
    : >"$work/cpu"
    i=0
    while [ "$i" -lt "$window_runs" ]; do
      i=$((i + 1))
      stats="$work/frames-$size-$i.txt"
      xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$root/$bin/kestrel" "$@" --width "$w" \
        --height "$h" --frame-stats "$stats" >/dev/null 2>&1 || status=1
      [ -f "$stats" ] || continue
      awk '$1 == "median_ms" { print $2 }' "$stats" >>"$work/medians"
      awk '$1 == "cpu_ms_per_frame" { print $2 }' "$stats" >>"$work/cpu"
      quality=$(awk '$1 == "quality" { print $2 }' "$stats")
    done
    median() { sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR) printf "%.1f ms (min %.1f, max %.1f)", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }'; }
    if [ -s "$work/medians" ]; then
      printf 'kestrel windowed %s, %s, quality %s: median frame, median of %s runs\t%s\n' \
        "$size" "$shown" "$quality" "$window_runs" "$(median "$work/medians")" >>"$window"
      printf 'kestrel windowed %s, %s, quality %s: processor time per frame, all threads\t%s\n' \
        "$size" "$shown" "$quality" "$(median "$work/cpu")" >>"$window"
    else
      printf 'kestrel windowed %s\tnot measured: the runs wrote no frame times\n' "$size" >>"$window"
    fi
  done
  # Peak memory of the game's own process: process_bench runs inside xvfb-run and reads the
  # peak of the one process it starts (kestrel), so the virtual X server, started by xvfb-run
  # beside it, is not counted.
  for size in 540x960 1280x720; do
    w=${size%x*}
    h=${size#*x}
    xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$root/$bin/process_bench" --runs "$window_runs" \
      --no-time --memory-median \
      --label "kestrel windowed $size, $shown, 300 frames, the game's process alone (not the X server)" \
      --results "$window" -- "$root/$bin/kestrel" "$@" --width "$w" --height "$h" || status=1
  done
else
  printf 'kestrel windowed\tnot measured: xvfb-run is missing\n' >>"$window"
fi

results=bench/RESULTS.md
{
  echo "# Benchmark results"
  echo
  echo "Written by \`make bench\` (bench/run-all.sh) from the release build, on $cpu with"
  echo "$cores cores (load average $load at the start; the machine may be shared)."
  echo "Figures with min and max are medians of several runs or loads."
  echo
  echo "| figure | value | cores | date |"
  echo "|---|---|---|---|"
  awk -F '\t' -v cores="$cores" -v date="$date" '{ printf "| %s | %s | %s | %s |\n", $1, $2, cores, date }' "$figures"
  echo
  echo "## Window"
  echo
  echo "Level1 playing itself (--autopilot) in a window under Xvfb, on its software GL driver"
  echo "(llvmpipe, no GPU), at the quality that driver gets by default; 300 frames per run, timed"
  echo "by the program's frame clock (frame start to frame start, presenting included)."
  echo
  echo "| figure | value | cores | date |"
  echo "|---|---|---|---|"
  awk -F '\t' -v cores="$cores" -v date="$date" '{ printf "| %s | %s | %s | %s |\n", $1, $2, cores, date }' "$window"
  echo
  echo "Targets: median frame at most 16 ms at 540x960 and 25 ms at 1280x720; max RSS at most"
  echo "120 MB. Before the quality setting: 50 to 80 ms a frame at 540x960 (about 320 ms of"
  echo "processor time) on a quiet machine, 653 ms (823 ms of processor time) at load average 41;"
  echo "the window held 175 to 182 MB. Memory figures here and below are in MB of 1024 x 1024"
  echo "bytes (peak resident set, as the kernel counts it: the driver's libraries included)."
  echo
  echo "## Targets"
  echo
  echo "- track workload: at most 1.0 µs per frame (median) at L = 1000 and at L = 100000"
  echo "- track workload, L = 100000: scene build at most 60 ms, max RSS at most 48 MB"
  echo "- any content scene loads in under 10 ms"
  echo "- \`kestrel --headless --frames 1\`: under 150 ms from start to its first frame"
  echo
  echo "The track workload (bench/track/) plays the first frame as the end of loading (it"
  echo "starts every component and makes the first physics step over every collider), then"
  echo "measures F = 3000 frames; each run is its own process, so its memory is its own. The"
  echo "baseline is the same scene at L = 0 without the character (camera and spinners only)."
  echo
  echo "Scene loads: \"fresh runtime\" loads into a new runtime each time, so the scene's sounds"
  echo "are read (a song's notes laid out; its samples are made only when the mix is heard);"
  echo "\"loaded again\" loads the scene once more into the same runtime, whose sounds are kept."
  echo "Both come after a first load of the scene in the process, whose reading of the file (parsed"
  echo "and checked) the process keeps while the texts are unchanged: they measure a load of a"
  echo "scene seen before, as after a lost run. The first load of each scene, read in full in a"
  echo "process that has just read the scenes before it in the list, is its own row (one load each)."
  echo
  echo "## Songs"
  echo
  echo "| figure | value | cores | date |"
  echo "|---|---|---|---|"
  awk -F '\t' -v cores="$cores" -v date="$date" '{ printf "| %s | %s | %s | %s |\n", $1, $2, cores, date }' "$songs"
  echo
  echo "Target: Level1 headless max RSS at most 24 MB. A song is made as the mix reads it: a"
  echo "worker measures it once (its loudness needs every sample), then keeps a few 2-second"
  echo "blocks ahead of the place played; a headless run without --wav only counts positions."
  echo
  echo "## Music sync"
  echo
  echo "Each level played headless by the autopilot (bench/music_sync_bench.cpp): a pause and"
  echo "its resume countdown after the song starts, the tutorial's prompts where the level has"
  echo "them (Level1), a crash after the first checkpoint and a continue there, then the finish."
  echo "Drift, every frame the song plays: |z - (z0 + position x v)| / v in ms of song time, z0"
  echo "the runner's z when the song's trigger fired and v its units per second of song (speed"
  echo "over songSpeed). Target: largest under 5 ms, the song starting within one frame of its"
  echo "trigger. After a respawn (the song back at the checkpoint's time + 0.4 s, the runner 2"
  echo "units past the checkpoint, shown apart) the runner is behind its song by as much as the"
  echo "checkpoint's entry was seen late: up to one frame of song time (16 to 18 ms at 60 Hz)."
  echo
  echo "| level | largest drift | median drift | largest before / after the respawn | song start | holds | frames | date |"
  echo "|---|---|---|---|---|---|---|---|"
  awk -F '\t' -v date="$date" '{ printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5, $6, $7, date }' "$sync"
  # Hand-written analyses (before/after figures, profiles) kept beside the measured tables.
  for note in bench/notes/*.md; do
    [ -f "$note" ] || continue
    echo
    cat "$note"
  done
} >"$results"
echo "== wrote $results"
exit $status
