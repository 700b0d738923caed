#!/usr/bin/env bash
# Fuzzes every parser of outside input (tests/fuzz/, docs/fuzzing.md) with libFuzzer, under
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh [SECONDS]   builds the targets with Clang into build-fuzz/, then starts them
#                               in the background, FUZZ_JOBS at a time, SECONDS each (default 60),
#                               and returns; the results land in build-fuzz/run/.
#   scripts/fuzz.sh --wait      waits for the run (up to 9 minutes a call; call again while it
#                               runs) and prints per target the executions and what it found.
#
#   FUZZ_JOBS     targets run at the same time (default: the number of cores)
#   FUZZ_TARGETS  names to run instead of all (e.g. "ini_file chart_file")
#   BUILD_DIR     the build folder (build-fuzz)
#
# New inputs go to build-fuzz/corpus/<target>/; the seeds in tests/fuzz/corpus/<target>/ are only
# read. A finding of this run is written to build-fuzz/run/findings/<target>/ (crash-*, leak-*,
# timeout-*, slow-unit-*, oom-*), which the next run empties: mend the parser, then copy the input
# into tests/fuzz/corpus/<target>/, where the corpus replay test of the normal suite keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
BUILD_DIR="${BUILD_DIR:-build-fuzz}"
RUN="$BUILD_DIR/run"

report() {
  local total=0 found=0
  printf '%-20s %14s %8s  %s\n' target executions seconds result
  for log in "$RUN"/*.log; do
    [ "$(basename "$log")" = runner.log ] && continue
    [ -e "$log" ] || continue
    local t execs secs result
    t=$(basename "$log" .log)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    secs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    [ -n "$secs" ] && [ -n "$execs" ] && [ "$secs" -gt 0 ] && secs=$((execs / secs)) || secs=-
    if [ ! -e "$RUN/$t.rc" ]; then
      result="running"
    elif [ "$(cat "$RUN/$t.rc")" = 0 ] && [ -z "$(ls -A "$RUN/findings/$t" 2>/dev/null)" ]; then
      result="clean"
    else
      result="FOUND: $(find "$RUN/findings/$t" -type f -printf '%f ' 2>/dev/null)(exit $(cat "$RUN/$t.rc"); $log)"
      found=$((found + 1))
    fi
    printf '%-20s %14s %8s  %s\n' "$t" "${execs:--}" "$secs" "$result"
    total=$((total + 1))
  done
  echo "$total targets, $found with findings"
  [ "$found" = 0 ]
}

if [ "${1:-}" = "--wait" ]; then
  [ -e "$RUN/pid" ] || { echo "no fuzz run in $RUN: start one with scripts/fuzz.sh [SECONDS]" >&2; exit 1; }
  pid=$(cat "$RUN/pid")
  deadline=$((SECONDS + 540))
  while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 5; done
  if kill -0 "$pid" 2>/dev/null; then
    report || true
    echo "still running: call scripts/fuzz.sh --wait again"
    exit 2
  fi
  report
  exit $?
fi

seconds="${1:-60}"
case "$seconds" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] | --wait" >&2; exit 1 ;; esac
if [ -e "$RUN/pid" ] && kill -0 "$(cat "$RUN/pid")" 2>/dev/null; then
  echo "a fuzz run is still going: scripts/fuzz.sh --wait" >&2
  exit 1
fi

bash scripts/install-deps.sh
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=CI -DQV_FUZZ=ON >/dev/null
fi
if ! grep -qx "QV_FUZZ:BOOL=ON" "$BUILD_DIR/CMakeCache.txt"; then
  echo "$BUILD_DIR is not a fuzz build folder" >&2
  exit 1
fi
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build "$BUILD_DIR" -j "$jobs" --target qv_fuzz_targets

targets="${FUZZ_TARGETS:-}"
if [ -z "$targets" ]; then
  for source in tests/fuzz/fuzz_*.cpp; do
    name="${source#tests/fuzz/fuzz_}"
    name="${name%.cpp}"
    [ "$name" = corpus_test ] || targets="$targets $name"
  done
fi
rm -rf "$RUN"
mkdir -p "$RUN"

run_one() {
  local t="$1" seconds="$2"
  mkdir -p "$BUILD_DIR/corpus/$t" "$RUN/findings/$t"
  local rc=0 dict=()
  case "$t" in
    ini_file | project_file | table_file | limit_file | segment_file | lsc_file | immunity_file)
      dict=(-dict=tests/fuzz/dict/ini.dict) ;;
  esac
  "$BUILD_DIR/fuzz/fuzz_$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$RUN/findings/$t/" \
    "$BUILD_DIR/corpus/$t" "tests/fuzz/corpus/$t" >"$RUN/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$RUN/$t.rc"
}
export -f run_one
export BUILD_DIR RUN QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0"

# The runner outlives this call; its process id tells --wait when it is done.
# shellcheck disable=SC2086  # one target a word
setsid bash -c 'printf "%s\n" "$@" | xargs -P "'"$jobs"'" -I{} bash -c "run_one {} '"$seconds"'"' _ $targets \
  </dev/null >"$RUN/runner.log" 2>&1 &
echo $! >"$RUN/pid"
count=$(wc -w <<<"$targets")
rounds=$(((count + jobs - 1) / jobs))
echo "fuzzing $count targets for ${seconds} s each, $jobs at a time (about $((rounds * seconds)) s):"
echo "  scripts/fuzz.sh --wait   collects the results (logs in $RUN/)"
