#!/usr/bin/env bash
# Builds the two fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own build folder and runs them.
#
#   fuzz/run-fuzzers.sh [seconds] [workers] [target...]
#
# seconds  how long each worker runs (default 600)
# workers  parallel fuzzing processes per target (default 1)
# target   convert, convertfile, or both (the default); both run at once
# MAX_LEN  (environment) the longest input the fuzzer makes up (default 16384;
#          longer seeds are cut to it)
#
# The working corpus grows in build/fuzz/corpus/<target> and is seeded with
# fuzz/regressions and the folder of real RTF files (VEXOLIN_CORPUS_DIR,
# default ../shared/corpus, then /work/shared/corpus). Findings land in
# build/fuzz/findings/<target>/ (crash-*, leak-*, timeout-*, oom-*); minimise
# one with
#   build/fuzz/fuzz/vexolin_fuzz_<target> -minimize_crash=1 -runs=10000 <file>
# and keep it in fuzz/regressions/ once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
workers=${2:-1}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(convert convertfile)

source scripts/deps.sh
vx_need_packages clang libclang-rt-14-dev cmake make

corpus_dir=${VEXOLIN_CORPUS_DIR:-}
if [ -z "$corpus_dir" ]; then
  for d in "$root/../shared/corpus" /work/shared/corpus; do
    if [ -d "$d" ]; then corpus_dir=$d; break; fi
  done
fi

build=build/fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DVEXOLIN_SANITIZE=ON -DVEXOLIN_LIBFUZZER=ON \
  -DVEXOLIN_BUILD_QT=OFF -DVEXOLIN_BUILD_BENCH=OFF >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "${VEXOLIN_FUZZ_BUILD_JOBS:-4}" --target $(printf 'vexolin_fuzz_%s ' "${targets[@]}") \
  >"$build.build.log" 2>&1 || { tail -60 "$build.build.log"; exit 1; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  seeds=("$root/fuzz/regressions")
  [ -n "$corpus_dir" ] && [ -d "$corpus_dir" ] && seeds+=("$(realpath "$corpus_dir")")
  echo "== fuzzing $t for ${seconds}s with $workers worker(s); log: $findings/fuzz.log"
  (
    cd "$findings"
    exec "$root/$build/fuzz/vexolin_fuzz_$t" \
      -max_total_time="$seconds" -jobs="$workers" -workers="$workers" \
      -max_len="${MAX_LEN:-16384}" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
      -dict="$root/fuzz/rtf.dict" -artifact_prefix="$root/$findings/" \
      "$root/$corpus" "${seeds[@]}"
  ) >"$findings/fuzz.log" 2>&1 &
  pids+=($!)
done

status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for t in "${targets[@]}"; do
  findings=$build/findings/$t
  n=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  echo "== $t: $n finding(s) in $findings; corpus $(find "$build/corpus/$t" -type f | wc -l) inputs"
  [ "$n" -eq 0 ] || status=1
done
exit $status
