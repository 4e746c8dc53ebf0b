#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each for its share of SECONDS (default 60), then prints each one's
# executions per second and coverage. The saved inputs of tests/fuzz/<target> seed each run,
# and the targets that load scripts share their seeds; an input that breaks a target is
# written there, so ctest replays it from then on. Exits non-zero when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
bash scripts/install-deps.sh clang libclang-rt-14-dev
targets=(parameter_block logo_content sql_script script_report)
script_targets=(sql_script script_report)

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DR101_LIBFUZZER=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

share=$(( seconds / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
failed=0
summary=()
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  log="build-fuzz/$target.log"
  seeds=("tests/fuzz/$target")
  options=()
  if [[ " ${script_targets[*]} " == *" $target "* ]]; then
    seeds=("${script_targets[@]/#/tests/fuzz/}")
    # A real day's script runs to a few KiB; the default cap follows the longest seed.
    options=(-max_len=65536)
  fi
  echo "== $target: ${share} s"
  status=0
  "build-fuzz/${target}_fuzz" "$corpus" "${seeds[@]}" "${options[@]}" \
    -max_total_time="$share" -print_final_stats=1 -rss_limit_mb=2048 \
    -artifact_prefix="tests/fuzz/$target/" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$({ grep -o 'cov: [0-9]* ft: [0-9]*' "$log" || true; } | tail -1)
  if [ "$status" -ne 0 ]; then
    failed=1
    summary+=("$(printf '%-16s FOUND A FAULT (exit %s): see %s and the new file in tests/fuzz/%s' "$target" "$status" "$log" "$target")")
  else
    summary+=("$(printf '%-16s %10s runs %8s exec/s  %-22s no finding' "$target" "${runs:-?}" "${rate:-?}" "${coverage:-cov: ?}")")
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
