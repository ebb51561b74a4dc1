#!/usr/bin/env bash
# Transcript figures of a finished session under Xvfb: 2,000 segments; the
# transcript tab's first frame, a flick from the first line to the last, the
# cost of one position notice, the row items, a minute of playing with the
# marked line followed, and the export text.
#   bash bench/session_transcript.sh [build dir] [segments] [playing seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-${BUILD_DIR:-build/main}}"
BENCH="$BUILD_DIR/tests/summary/session_transcript_bench"
[ -x "$BENCH" ] || { echo "build first: $BENCH is missing" >&2; exit 1; }
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1366x768x24" "$BENCH" "${2:-2000}" "${3:-60}"
