#!/usr/bin/env bash
# Recording screen figures under Xvfb: main-thread CPU while recording in the
# full view and in the mini bar (levels every 150 ms from a stand-in capture
# host), and the time to apply a 1,500-segment transcript reply.
#   bash bench/recording.sh [build dir] [seconds per view, 60 unless set]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-${BUILD_DIR:-build/main}}"
BENCH="$BUILD_DIR/tests/session/recording_bench"
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 1; }
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1366x768x24" "$BENCH" "${2:-60}"
