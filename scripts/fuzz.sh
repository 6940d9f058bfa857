#!/usr/bin/env bash
# Fuzzes the settings file: builds the libFuzzer targets with clang in
# build-fuzz/ and runs each in turn, at low priority, for the time given per
# target (a number of seconds, or with s, m or h; two hours when not given).
#
#   scripts/fuzz.sh            # two hours each
#   scripts/fuzz.sh 8h         # a night
#   scripts/fuzz.sh 60         # a minute each, as the tests run it
#   scripts/fuzz.sh --merge    # fold what the runs found into fuzz/corpus
#
# Each run starts from the seed files in fuzz/corpus and from what earlier
# runs kept in build-fuzz/corpus/<target>. A failing input stops the run; it
# is saved as build-fuzz/crashes/<target>/crash-*, and
#   build-fuzz/bin/<target> <that file>
# runs it again. --merge adds to fuzz/corpus only the inputs that reach code
# the seeds do not, ready to commit.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
targets=(fuzz_ini_document fuzz_ini_file)

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOCKETMIN_FUZZ=ON -DPOCKETMIN_BUILD_APP=OFF -DPOCKETMIN_BUILD_TESTS=OFF \
  -DPOCKETMIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

if [[ "${1:-}" == "--merge" ]]; then
  for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    "$build/bin/$target" -merge=1 -max_len=1024 "$root/fuzz/corpus" "$build/corpus/$target" \
      2>&1 | grep -E '^MERGE-OUTER: [0-9]+ new files' || true
  done
  exit 0
fi

duration=${1:-2h}
case $duration in
  *h) seconds=$((${duration%h} * 3600)) ;;
  *m) seconds=$((${duration%m} * 60)) ;;
  *s) seconds=${duration%s} ;;
  *) seconds=$duration ;;
esac

for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/crashes/$target"
  log=$build/$target.log
  echo "$target: ${seconds} s, log in $log"
  # Inputs longer than 1 KB find nothing a shorter one does not, and cost time.
  nice -n 10 "$build/bin/$target" -max_total_time="$seconds" -max_len=1024 -timeout=10 \
    -dict="$root/fuzz/ini.dict" -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target/" \
    "$build/corpus/$target" "$root/fuzz/corpus" >"$log" 2>&1 &
  pid=$!
  status=0
  wait "$pid" || status=$?
  # The folder the file target worked in (libFuzzer runs no exit handlers).
  rm -rf "/dev/shm/pocketmin-fuzz-$pid" "${TMPDIR:-/tmp}/pocketmin-fuzz-$pid"
  if ((status != 0)); then
    tail -n 40 "$log"
    echo "$target FAILED; the input is in $build/crashes/$target/" >&2
    exit "$status"
  fi
  grep -E '^Done|average_exec_per_sec' "$log"
done
