#!/usr/bin/env bash
# Long-list figures under Xvfb: the tasks tab with 10,000 tasks (first frame,
# resident memory, card items) and the live transcript with 1,500 lines (row
# items). Builds the bench first when the build directory lacks it.
#   bash bench/long_lists.sh [build dir] [tasks] [lines]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-${BUILD_DIR:-build/main}}"
BENCH="$BUILD_DIR/tests/session/long_lists_bench"
[ -x "$BENCH" ] || cmake --build "$BUILD_DIR" --target long_lists_bench
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1366x768x24" "$BENCH" "${2:-10000}" "${3:-1500}"
