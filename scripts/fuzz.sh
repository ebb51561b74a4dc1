#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/, clang + AddressSanitizer + UBSan) and
# runs each one for a bounded time from its seed inputs.
#   bash scripts/fuzz.sh            every target, FUZZ_SECONDS (default 8) each
#   bash scripts/fuzz.sh records    one target (records, notifications, time,
#                                   markdown, file_name, service_address)
# An input that crashes a target, trips a sanitizer or breaks a checked rule
# is kept under build/fuzz/artifacts/ and fails the run. FUZZ_SEED fixes
# libFuzzer's seed (default 1, so a CI run is repeatable).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR="${FUZZ_BUILD_DIR:-build/fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-8}"
SEED="${FUZZ_SEED:-1}"
TARGETS=(records notifications time markdown file_name service_address)
[ $# -gt 0 ] && TARGETS=("$@")

CONFIGURE=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++)
command -v ccache >/dev/null && CONFIGURE+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ -f "$BUILD_DIR/build.ninja" ] || cmake -S fuzz -B "$BUILD_DIR" "${CONFIGURE[@]}"
cmake --build "$BUILD_DIR" -j "${BUILD_JOBS:-$(nproc)}"

mkdir -p "$BUILD_DIR/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_LOGGING_RULES="*.debug=false;*.warning=false"
passed=0
failed=0
for target in "${TARGETS[@]}"; do
  # New inputs go to a scratch folder; the seeds in the tree stay as they are.
  work="$(mktemp -d)"
  if "$BUILD_DIR/fuzz_$target" -max_total_time="$SECONDS_EACH" -seed="$SEED" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=0 -artifact_prefix="$BUILD_DIR/artifacts/$target-" \
      "$work" "fuzz/corpus/$target" >"$BUILD_DIR/$target.log" 2>&1; then
    echo "fuzz $target: $(grep -E '^Done' "$BUILD_DIR/$target.log" | tail -n1)"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FAILED (see $BUILD_DIR/$target.log)"
    tail -n 40 "$BUILD_DIR/$target.log"
    failed=$((failed + 1))
  fi
  rm -rf "$work"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
